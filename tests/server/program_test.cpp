// The tumbolt-server program: started on free ports, it prints its ready line, serves, and
// stops on SIGTERM.
#include <gtest/gtest.h>

#include <httplib.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The child process becomes the server with its standard output joined to a pipe, and the parent
// learns both port numbers from the one line it reads there. An account registered through the
// second port is then looked up through the first, so the "0" reply shows that the two share their
// data. After the signal, the parent waits for exit status 0 and checks that the database file is
// open to its owner alone.
TEST(ServerProgram, ReadyLineServesAndStopsByPid) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("tumbolt-server-test-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string db = (dir / "service.db").string();

    int out[2];
    ASSERT_EQ(pipe(out), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        execl(TUMBOLT_SERVER_PROGRAM, "tumbolt-server", "--port1", "0", "--port2", "0", "--db",
              db.c_str(), "--hash-iterations", "1000", static_cast<char*>(nullptr));
        // Reached only when execl fails; _exit keeps the child from flushing stdio buffers copied
        // from the test runner.
        _exit(127);
    }
    // While the parent held this write end, fgets would block forever if the child died without
    // printing.
    close(out[1]);
    FILE* f = fdopen(out[0], "r");
    char line[256] = {};
    const bool read = std::fgets(line, sizeof line, f) != nullptr;
    std::fclose(f);

    std::smatch m;
    const std::string text = read ? line : "";
    const bool ok = std::regex_match(
        text, m,
        std::regex(R"(base1=http://127\.0\.0\.1:(\d+) base2=http://127\.0\.0\.1:(\d+)\n)"));
    if (ok) {
        httplib::Client c2("127.0.0.1", std::stoi(m[2].str()));
        auto r = c2.Post("/tmb/procesar_cuenta.php", "nombre=ann&password=pw&email=a%40b.c",
                         "application/x-www-form-urlencoded");
        ASSERT_TRUE(r);
        EXPECT_EQ(r->body, "Gracias por registrarte.");
        httplib::Client c1("127.0.0.1", std::stoi(m[1].str()));
        auto l = c1.Post("/tmb/tmb_record.php", "name=ann&password=pw&estrenar=0",
                         "application/x-www-form-urlencoded");
        ASSERT_TRUE(l);
        EXPECT_EQ(l->body, "0");
    }
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    // Checked after the child is reaped, so a wrong ready line leaves no server running.
    EXPECT_TRUE(ok) << text;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    struct stat st {};
    ASSERT_EQ(stat(db.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    std::filesystem::remove_all(dir);
}

} // namespace
