// Forced into each POSIX form of a host file when the tests compile it
// with glibc's extensions off. The C++ library, configured for glibc with
// them on, calls a few of glibc's own functions in its headers (the waits of
// std::atomic, the timed locks of std::mutex and std::shared_mutex): they are
// declared here for it, as glibc declares them. The sources themselves may
// not call them, which the tier rule (tier_rule_test.sh) checks.
#include <pthread.h>
#include <time.h>

extern "C" {
long syscall(long number, ...) noexcept;
int pthread_cond_clockwait(pthread_cond_t* cond, pthread_mutex_t* mutex, clockid_t clock,
                           const struct timespec* until) noexcept;
int pthread_mutex_clocklock(pthread_mutex_t* mutex, clockid_t clock, const struct timespec* until) noexcept;
int pthread_rwlock_clockrdlock(pthread_rwlock_t* lock, clockid_t clock,
                               const struct timespec* until) noexcept;
int pthread_rwlock_clockwrlock(pthread_rwlock_t* lock, clockid_t clock,
                               const struct timespec* until) noexcept;
}
