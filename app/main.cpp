// The program's entry point.
#include "platform/backend.h"

int main(int argc, char** argv) {
  plat::SelectBackendFromEnvironment();
  return 0;
}
