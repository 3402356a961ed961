#pragma once
// The process: the folder of the executable, the single-instance lock and the processor class.
#include <string>

namespace plat {

// Called by main with argv[0], before anything asks for the executable.
void SetArgv0(const char* argv0);
// Host path of the executable: argv[0] as invoked (links are not resolved, so a link to the
// binary inside a game folder runs that game), else /proc/self/exe.
std::string ExecutablePath();
// The same as a program path: CP932 with '\' separators ("/home/a/game" -> "\home\a\game\zor").
std::string ExecutablePathCp932();

// Takes the lock of that name (an flock on a file in $XDG_RUNTIME_DIR, else /tmp). False when
// another process holds it. The lock lasts until ReleaseInstanceLock or the end of the process.
bool AcquireInstanceLock(const char* name);
// The file whose flock is the lock of that name.
std::string InstanceLockPath(const char* name);
void ReleaseInstanceLock();
// The name the program asks for is "_Z_O_R_1_7_"; a test may name its own.
const char* InstanceLockName(const char* programName);

// 1 no CPUID, 2 CPUID without MMX, 3 MMX without CMOV, 4 MMX and CMOV (1 off x86).
int ProbeCpuClass();

namespace headless {
void SetExePath(const std::string& hostPath);
void SetInstanceLockName(const std::string& name);
void SetCpuClass(int cpuClass);  // 0: probe the machine
}  // namespace headless

}  // namespace plat
