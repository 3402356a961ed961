#pragma once
// Creation of the application's own objects at start-up, with a failure a test can ask for
// (the program's objects are otherwise made with a non-throwing new, whose null is the failure).
#include <new>
#include <utility>

// kInputObject and kMouseDevice stand for the key manager's shared input object and its mouse
// device, which the layer otherwise always provides.
enum class AppObject {
  kWindow,
  kDirectDraw,
  kKeyManager,
  kVoiceSpeakers,
  kDrawRect,
  kZorBase,
  kDirect3D,
  kInputObject,
  kMouseDevice,
  kSecondarySurface,  // the device context of the game object's secondary surface
  kCount
};

void SetObjectFault(AppObject which, bool on);
bool ObjectFaultActive(AppObject which);
void ClearObjectFaults();

template <class T, class... Args>
T* NewAppObject(AppObject which, Args&&... args) {
  if (ObjectFaultActive(which)) return nullptr;
  return new (std::nothrow) T(std::forward<Args>(args)...);
}
