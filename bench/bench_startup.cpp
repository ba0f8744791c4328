// Exec to first paint, and peak memory, of the game beside the bare-window baseline,
// interleaved in one run, then the settled memory of both (bench/startup.sh sets up the
// display and calls this).
//   bench_startup [--empty-before-game DIR] RUNS GAME BASELINE
// Each run starts both programs, in turn first, with TRIBULON_EXIT_AFTER_FIRST_PAINT set:
// the time is from just before fork/exec to the line "Tribulon: primera pintura" on the
// program's standard output (standard error goes the same way and is shown only when a
// run fails), the peak memory the child's maximum resident set (wait4). Then, without
// --empty-before-game, each program is started three times more as a player starts it (the
// game with its title music) and its resident set read 3 s after the start (VmRSS), then
// ended with SIGTERM. With --empty-before-game, DIR (the game's cache folder) is emptied
// before every start of the game, so that each is a first start. The goals: the median
// game start at most 1.20 times the median bare window's, and the game settled in at most
// 70 MB; the load average of the machine is shown before and after, since the times
// depend on it.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <thread>
#include <poll.h>
#include <signal.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {
struct Sample {
    double ms = 0;
    double mb = 0;
};

bool runOnce(const char *program, Sample &out)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return false;
    const auto t0 = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid < 0)
        return false;
    if (pid == 0) {
        ::dup2(fds[1], STDOUT_FILENO);
        ::dup2(fds[1], STDERR_FILENO);
        ::close(fds[0]);
        ::close(fds[1]);
        char *const argv[] = {const_cast<char *>(program), nullptr};
        ::execv(program, argv);
        std::perror(program);
        ::_exit(127);
    }
    ::close(fds[1]);
    std::string seen;
    bool marked = false;
    std::chrono::steady_clock::time_point t1;
    char buf[4096];
    for (;;) {
        pollfd p{fds[0], POLLIN, 0};
        const int r = ::poll(&p, 1, 30000);
        if (r == 0) {
            std::fprintf(stderr, "%s: no first paint within 30 s\n", program);
            ::kill(pid, SIGKILL);
            break;
        }
        if (r < 0 && errno == EINTR)
            continue;
        const ssize_t n = ::read(fds[0], buf, sizeof buf);
        if (n <= 0)
            break;
        seen.append(buf, size_t(n));
        if (!marked) {
            if (seen.find("Tribulon: primera pintura\n") != std::string::npos) {
                t1 = std::chrono::steady_clock::now();
                marked = true;
            }
        }
    }
    ::close(fds[0]);
    int status = 0;
    rusage ru{};
    ::wait4(pid, &status, 0, &ru);
    if (!marked || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s: %s, status %d; its output:\n%s\n", program, marked ? "painted" : "never painted",
                     status, seen.c_str());
        return false;
    }
    out.ms = std::chrono::duration<double, std::milli>(t1 - t0).count();
    out.mb = ru.ru_maxrss / 1024.0;
    return true;
}

// The resident set of `program` 3 s after its start, in MB (a negative value on failure).
double settledMb(const char *program)
{
    const pid_t pid = ::fork();
    if (pid < 0)
        return -1;
    if (pid == 0) {
        ::unsetenv("TRIBULON_EXIT_AFTER_FIRST_PAINT");
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
        char *const argv[] = {const_cast<char *>(program), nullptr};
        ::execv(program, argv);
        ::_exit(127);
    }
    std::this_thread::sleep_for(std::chrono::seconds(3));
    double mb = -1;
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            mb = std::atof(line.c_str() + 6) / 1024.0;
    ::kill(pid, SIGTERM);
    int st = 0;
    for (int waited = 0; ::waitpid(pid, &st, WNOHANG) == 0; ++waited) {
        if (waited == 100)  // 5 s
            ::kill(pid, SIGKILL);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return mb;
}

std::string loadAverage()
{
    std::ifstream f("/proc/loadavg");
    std::string one, five, fifteen;
    f >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}
} // namespace

int main(int argc, char **argv)
{
    std::string emptied;
    if (argc == 6 && std::strcmp(argv[1], "--empty-before-game") == 0) {
        emptied = argv[2];
        argv += 2;
        argc -= 2;
    }
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s [--empty-before-game DIR] RUNS GAME BASELINE\n", argv[0]);
        return 2;
    }
    const int runs = std::max(1, std::atoi(argv[1]));
    const char *game = argv[2];
    const char *base = argv[3];
    ::setenv("TRIBULON_EXIT_AFTER_FIRST_PAINT", "1", 1);
    auto runGame = [&](Sample &out) {
        if (!emptied.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(emptied, ec);
        }
        return runOnce(game, out);
    };

    std::printf("load average before: %s\n", loadAverage().c_str());
    Sample s;
    if (!runGame(s) || !runOnce(base, s))  // warm-up: files into the page cache
        return 1;
    std::vector<double> gms, gmb, bms, bmb, ratios;
    for (int i = 0; i < runs; ++i) {
        Sample g, b;
        const bool ok = (i % 2 == 0) ? (runGame(g) && runOnce(base, b)) : (runOnce(base, b) && runGame(g));
        if (!ok)
            return 1;
        gms.push_back(g.ms);
        gmb.push_back(g.mb);
        bms.push_back(b.ms);
        bmb.push_back(b.mb);
        ratios.push_back(g.ms / b.ms);
    }
    auto range = [](const std::vector<double> &v) {
        return std::make_pair(*std::min_element(v.begin(), v.end()), *std::max_element(v.begin(), v.end()));
    };
    const double tg = median(gms), tb = median(bms), mg = median(gmb), mb = median(bmb);
    std::printf("runs: %d of each, interleaved\n", runs);
    std::printf("exec to first paint  game %7.1f ms (%.1f to %.1f)   bare window %7.1f ms (%.1f to %.1f)\n", tg,
                range(gms).first, range(gms).second, tb, range(bms).first, range(bms).second);
    std::printf("peak memory          game %7.1f MB                 bare window %7.1f MB\n", mg, mb);
    std::printf("ratio of medians     time %.2f x   memory %.2f x   (median of per-run time ratios %.2f x)\n", tg / tb,
                mg / mb, median(ratios));
    std::printf("time ratio per run    ");
    for (const double r : ratios)
        std::printf(" %.2f", r);
    std::printf("\n");
    // The goals are for the starts a player makes every day: the picture cache filled.
    if (emptied.empty()) {
        std::printf("goal                 painted start <= 1.20 x the bare window: %s (%.2f x)\n",
                    tg / tb <= 1.20 ? "met" : "NOT met", tg / tb);
        std::vector<double> gs, bs;
        for (int i = 0; i < 3; ++i) {
            gs.push_back(settledMb(game));
            bs.push_back(settledMb(base));
        }
        const double settled = median(gs);
        std::printf("settled memory (3 s) game %7.1f MB (%.1f to %.1f)  bare window %7.1f MB\n", settled,
                    *std::min_element(gs.begin(), gs.end()), *std::max_element(gs.begin(), gs.end()), median(bs));
        std::printf("goal                 settled memory <= 70 MB: %s (%.1f MB)\n", settled > 0 && settled <= 70 ? "met" : "NOT met",
                    settled);
    }
    std::printf("load average after:  %s\n", loadAverage().c_str());
    return 0;
}
