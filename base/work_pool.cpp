#include "base/work_pool.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace {

struct Batch {
  const std::function<void(int)>* part;
  int left;  // parts not yet finished, under the pool's lock
};

struct Task {
  Batch* batch;
  int index;
};

}  // namespace

struct WorkPool::Impl {
  std::mutex lock;
  std::condition_variable wake;  // a task was queued, or the pool is closing
  std::condition_variable done;  // a batch's part finished
  std::deque<Task> queue;
  std::vector<std::thread> threads;
  bool closing = false;

  // Runs one task outside the lock; the lock is held on entry and on return.
  void RunTask(std::unique_lock<std::mutex>& held, Task t) {
    held.unlock();
    (*t.batch->part)(t.index);
    held.lock();
    if (--t.batch->left == 0) done.notify_all();
  }

  void Serve() {
    std::unique_lock<std::mutex> held(lock);
    for (;;) {
      wake.wait(held, [&] { return closing || !queue.empty(); });
      if (queue.empty()) return;  // closing
      Task t = queue.front();
      queue.pop_front();
      RunTask(held, t);
    }
  }
};

WorkPool& WorkPool::Shared() {
  static WorkPool pool;
  return pool;
}

WorkPool::WorkPool() : m_impl(new Impl) {
  const unsigned cores = std::thread::hardware_concurrency();
  const int want = static_cast<int>(std::min(cores > 1 ? cores - 1 : 0u, 7u));
  for (int i = 0; i < want; ++i) {
    try {
      m_impl->threads.emplace_back([this] { m_impl->Serve(); });
    } catch (const std::system_error&) {
      break;  // fewer helpers: the callers do more themselves
    }
  }
  m_helpers = static_cast<int>(m_impl->threads.size());
}

WorkPool::~WorkPool() {
  {
    std::lock_guard<std::mutex> held(m_impl->lock);
    m_impl->closing = true;
  }
  m_impl->wake.notify_all();
  for (std::thread& t : m_impl->threads) t.join();
  delete m_impl;
}

void WorkPool::Run(int count, const std::function<void(int)>& part) {
  if (count <= 0) return;
  Batch batch{&part, count};
  {
    std::lock_guard<std::mutex> held(m_impl->lock);
    for (int i = 1; i < count; ++i) m_impl->queue.push_back({&batch, i});
  }
  if (count > 1) m_impl->wake.notify_all();
  part(0);
  std::unique_lock<std::mutex> held(m_impl->lock);
  --batch.left;
  // The parts no thread has taken yet are the caller's own.
  for (;;) {
    auto mine = std::find_if(m_impl->queue.begin(), m_impl->queue.end(), [&](const Task& t) { return t.batch == &batch; });
    if (mine == m_impl->queue.end()) break;
    Task t = *mine;
    m_impl->queue.erase(mine);
    m_impl->RunTask(held, t);
  }
  m_impl->done.wait(held, [&] { return batch.left == 0; });
}
