#pragma once
// A few threads kept for the program's life that take parts of one piece of work beside the
// thread that asks (unpacking a large picture in parts). Work is handed out only while there are
// cores to spare: with a single core there are no threads and the caller does every part.
#include <functional>

class WorkPool {
 public:
  // The pool of the program, its threads started on the first call.
  static WorkPool& Shared();

  // How many threads help a caller (0 to 3).
  int Helpers() const { return m_helpers; }

  // Runs part(0) .. part(count - 1) and returns when all have run: part 0 on the caller, the
  // others on the pool's threads, or on the caller when none is free by the time it finishes its
  // own. Safe to call from several threads at once.
  void Run(int count, const std::function<void(int)>& part);

  ~WorkPool();
  WorkPool(const WorkPool&) = delete;
  WorkPool& operator=(const WorkPool&) = delete;

 private:
  WorkPool();
  struct Impl;
  Impl* m_impl;
  int m_helpers = 0;
};
