/*
 * Runs a real nginx on a loopback port to serve a folder, and reads its access log back as a list
 * of requests. The constructor writes a configuration below the work folder and starts the
 * process, with up to three attempts. The log format set in configuration() and the parsing in
 * requests() must change together. A positive pid_ means there is a child still to be stopped and
 * reaped, which stop() and the destructor rely on.
 */
#include "e2e/NginxServer.h"

#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

// POSIX leaves this declaration to the program; it hands our environment on to nginx.
extern char** environ;

namespace e2e {

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// A loopback port that was free a moment ago (the kernel's choice for port 0).
int freePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    int port = 0;
    // After the bind, getsockname overwrites address with the port the kernel picked. If either
    // call fails, the port stays 0.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port = ntohs(address.sin_port);
    }
    ::close(fd);
    return port;
}

bool accepts(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    const bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    ::close(fd);
    return connected;
}

// One process (no workers to switch users for), in the foreground, every path inside the
// prefix; the access log records what went over the wire for each request.
std::string configuration(const fs::path& prefix, const fs::path& root, int port, const NginxServer::Features& f) {
    const std::string p = prefix.string();
    std::ostringstream conf;
    // In the foreground the spawned pid is nginx itself. As a daemon it would fork and the first
    // process would exit, which start() would take for a failure.
    conf << "daemon off;\nmaster_process off;\nworker_processes 1;\n"
         << "pid " << p << "/nginx.pid;\nerror_log " << p << "/error.log info;\n"
         << "events { worker_connections 64; }\n"
         << "http {\n"
         << "  types { application/json json; }\n  default_type application/octet-stream;\n"
         << "  log_format wire escape=none '$request_uri|$status|$bytes_sent|$body_bytes_sent|"
            "$sent_http_content_encoding|$http_if_none_match';\n"
         << "  access_log " << p << "/access.log wire;\n";
    // nginx creates these folders at start, and its built-in locations may not be writable for an
    // ordinary user.
    for (const char* temp : {"client_body", "proxy", "fastcgi", "uwsgi", "scgi"}) {
        conf << "  " << temp << "_temp_path " << p << "/" << temp << ";\n";
    }
    // The type has to be named, as nginx compresses only text/html by default.
    if (f.gzip) conf << "  gzip on;\n  gzip_comp_level 6;\n  gzip_types application/json;\n";
    // The first drops the ETag header; the second makes nginx answer in full even to a request
    // with If-Modified-Since.
    if (!f.validators) conf << "  etag off;\n  if_modified_since off;\n";
    conf << "  server {\n    listen 127.0.0.1:" << port << ";\n    root " << root.string() << ";\n  }\n}\n";
    return conf.str();
}

}  // namespace

std::string NginxServer::binary() {
    for (const char* path : {"/usr/sbin/nginx", "/usr/bin/nginx"}) {
        if (::access(path, X_OK) == 0) return path;
    }
    return {};
}

NginxServer::NginxServer(const fs::path& root, const fs::path& workDir, Features features)
    : root_(root), prefix_(workDir / "nginx") {
    fs::create_directories(prefix_);
    // The port is free when chosen but may be taken before nginx binds it; then try another.
    for (int attempt = 0; attempt < 3 && !running(); ++attempt) {
        // A start that timed out leaves a live child behind, which must go before the next attempt
        // overwrites pid_.
        if (!start(features)) stop();
    }
}

NginxServer::~NginxServer() { stop(); }

bool NginxServer::start(const Features& features) {
    port_ = freePort();
    const fs::path conf = prefix_ / "nginx.conf";
    // The temporary stream closes at the end of this statement, so the file is complete before
    // nginx reads it.
    std::ofstream(conf) << configuration(prefix_, root_, port_, features);
    // The -e option covers messages from before the configuration is read, so a refused
    // configuration also shows up in errorLog().
    std::vector<std::string> argv{binary(), "-p", prefix_.string(), "-c", conf.string(), "-e",
                                  (prefix_ / "error.log").string()};
    std::vector<char*> cargs;
    // These pointers lead into argv's strings, so argv must not change before the spawn.
    for (std::string& arg : argv) cargs.push_back(arg.data());
    cargs.push_back(nullptr);
    pid_t pid = -1;
    if (binary().empty() || posix_spawn(&pid, cargs[0], nullptr, nullptr, cargs.data(), environ) != 0) return false;
    pid_ = pid;
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (std::chrono::steady_clock::now() < deadline) {
        if (accepts(port_)) return true;
        // Gives 0 while the child runs and its pid once it has ended. That also reaps it, so pid_
        // is cleared lest stop() signal a number the system has reused.
        if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
            pid_ = -1;  // ended at once: the port was taken or the configuration refused
            return false;
        }
        std::this_thread::sleep_for(10ms);
    }
    // Here pid_ is kept, so that stop() can end the child that never accepted.
    return false;
}

void NginxServer::stop() {
    // Makes a second call harmless, such as the destructor's after an explicit stop().
    if (pid_ <= 0) return;
    ::kill(pid_, SIGQUIT);  // graceful: finishes the responses in flight and writes the logs
    // Waits up to 500 times 10 ms, 5 s, for the graceful end.
    for (int i = 0; i < 500 && ::waitpid(pid_, nullptr, WNOHANG) == 0; ++i) std::this_thread::sleep_for(10ms);
    // If the loop has already reaped the child, this gives -1 and not 0, so only a child that is
    // still running gets killed.
    if (::waitpid(pid_, nullptr, WNOHANG) == 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    pid_ = -1;
}

std::string NginxServer::baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

std::vector<NginxServer::Request> NginxServer::requests() const {
    std::vector<Request> requests;
    std::istringstream lines(readFile(prefix_ / "access.log"));
    for (std::string line; std::getline(lines, line);) {
        // Fields separated by '|', the last one (If-None-Match) taking the rest of the line.
        std::vector<std::string> fields;
        std::istringstream parts(line);
        // The count is tested before the read, so a sixth field is not consumed and lost. In
        // /a.json|200|512|300|gzip|"x|y" the rest is "x|y" with its bar intact.
        for (std::string field; fields.size() < 5 && std::getline(parts, field, '|');) fields.push_back(field);
        std::string rest;
        std::getline(parts, rest);
        // Skips a line that stops short, such as one still being written.
        if (fields.size() < 5) continue;
        Request request;
        request.uri = fields[0];
        request.status = std::atoi(fields[1].c_str());
        // Counts the headers too, so a 304 has bytes sent but a body of 0.
        request.bytesSent = std::atol(fields[2].c_str());
        request.bodyBytes = std::atol(fields[3].c_str());
        request.contentEncoding = fields[4];
        request.ifNoneMatch = rest;
        requests.push_back(request);
    }
    return requests;
}

std::string NginxServer::errorLog() const { return readFile(prefix_ / "error.log"); }

}  // namespace e2e
