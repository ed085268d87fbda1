#pragma once
// A saving run in a child process that a kill test kills: this test binary started again with an environment
// variable naming the data folder, so that it runs its saver instead of the tests. The saver's lines start
// with "saver "; anything else on its output (the test runner's banner) is ignored.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <poll.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace KillTests {

// Written by the saver, whole lines at once, so that a kill never leaves half a line.
inline void Say(const std::string& line) {
    std::string text = "saver " + line + "\n";
    [[maybe_unused]] ssize_t written = ::write(STDOUT_FILENO, text.data(), text.size());
}

// A saving run, read line by line.
class SaverProcess {
public:
    SaverProcess(const char* variable, const std::filesystem::path& folder) {
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e)
            if (std::strncmp(*e, variable, std::strlen(variable)) != 0) env.emplace_back(*e);
        env.push_back(std::string(variable) + "=" + folder.string());
        std::vector<char*> envp;
        for (auto& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
        char* argv[] = {self.data(), nullptr};

        int fds[2];
        if (::pipe(fds) != 0) throw std::runtime_error("pipe failed");
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(fds[1], STDOUT_FILENO);
            ::close(fds[0]);
            ::close(fds[1]);
            ::execve(self.c_str(), argv, envp.data());
            std::_Exit(127);
        }
        ::close(fds[1]);
        fd_ = fds[0];
    }
    ~SaverProcess() {
        Kill();
        ::close(fd_);
    }
    SaverProcess(const SaverProcess&) = delete;
    SaverProcess& operator=(const SaverProcess&) = delete;

    // The saver's next line (without "saver "), or none when the time runs out or the process has ended.
    std::optional<std::string> ReadLine(double seconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        for (;;) {
            if (auto nl = buffer_.find('\n'); nl != std::string::npos) {
                std::string line = buffer_.substr(0, nl);
                buffer_.erase(0, nl + 1);
                if (line.rfind("saver ", 0) == 0) return line.substr(6);
                continue;
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now())
                    .count();
            if (left <= 0) return std::nullopt;
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(left)) <= 0) continue;
            char chunk[4096];
            const ssize_t n = ::read(fd_, chunk, sizeof chunk);
            if (n <= 0) return std::nullopt;
            buffer_.append(chunk, static_cast<size_t>(n));
        }
    }

    void Kill() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    int fd_ = -1;
    std::string buffer_;
};

} // namespace KillTests
