/* Stands as "asapi.dll" in the bench's application folder: runs the real encoder with the same
 * arguments, output and exit status, and appends one line per run to a log:
 *   start-ns end-ns peak-kB user-s system-s exit-status argument-count
 * The times are CLOCK_MONOTONIC, the clock the bench reads too, taken just before the encoder is
 * started and just after it has been reaped, so the encoder's whole life falls inside them.
 * Plain C with no library but libc, so that its own start-up costs next to nothing.
 *
 * SPLICORA_BENCH_ENCODER names the real encoder, SPLICORA_BENCH_LOG the log. */
#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static long long now_ns(void) {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (long long)ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

int main(int argc, char **argv) {
    const char *encoder = getenv("SPLICORA_BENCH_ENCODER");
    const char *log = getenv("SPLICORA_BENCH_LOG");
    if (!encoder || !log) {
        fprintf(stderr, "SPLICORA_BENCH_ENCODER and SPLICORA_BENCH_LOG must be set\n");
        return 125;
    }
    const pid_t parent = getpid();
    const long long start = now_ns();
    const pid_t pid = fork();
    if (pid < 0) {
        perror("fork");
        return 125;
    }
    if (pid == 0) {
        /* The program stops a run by killing what it started: the encoder goes with it. */
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent)
            _exit(125);
        argv[0] = (char *)encoder;
        execv(encoder, argv);
        perror(encoder);
        _exit(127);
    }
    int status = 0;
    struct rusage usage;
    pid_t got;
    do {
        got = wait4(pid, &status, 0, &usage);
    } while (got < 0 && errno == EINTR);
    const long long end = now_ns();
    if (got < 0) {
        perror("wait4");
        return 125;
    }
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);

    /* One write of one line, so that lines never mix. The standard output stays open until the
     * line is written: the program takes the end of the output as the end of the run. */
    char line[256];
    const int length =
        snprintf(line, sizeof line, "%lld %lld %ld %.3f %.3f %d %d\n", start, end, usage.ru_maxrss,
                 usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6,
                 usage.ru_stime.tv_sec + usage.ru_stime.tv_usec / 1e6, code, argc - 1);
    const int fd = open(log, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0 || write(fd, line, (size_t)length) != length) {
        perror(log);
        return 125;
    }
    close(fd);
    return code;
}
