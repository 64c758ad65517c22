#pragma once
// Debian's nginx as the content server of end-to-end tests: started on a loopback port with a
// configuration and prefix of its own under a temporary folder, stopped in the destructor.

#include <filesystem>
#include <string>
#include <vector>

namespace e2e {

class NginxServer {
public:
    /// What the server offers besides the plain file.
    struct Features {
        bool gzip = true;
        /// ETag headers, and 304 answers to If-None-Match / If-Modified-Since.
        bool validators = true;
    };

    /// One line of the access log.
    struct Request {
        std::string uri;
        int status = 0;
        /// Everything sent for the request: status line, headers and body.
        long bytesSent = 0;
        long bodyBytes = 0;
        std::string contentEncoding;
        std::string ifNoneMatch;
    };

    /// The nginx binary, "" when it is not installed.
    static std::string binary();

    /// Serves the files below `root` (URL path = path below the root).
    NginxServer(const std::filesystem::path& root, const std::filesystem::path& workDir, Features features);
    ~NginxServer();
    NginxServer(const NginxServer&) = delete;
    NginxServer& operator=(const NginxServer&) = delete;

    /// True once the server accepts connections.
    bool running() const { return pid_ > 0; }
    /// "http://127.0.0.1:PORT/".
    std::string baseUrl() const;
    /// The requests served so far, oldest first.
    std::vector<Request> requests() const;
    /// The server's error log, for failure messages.
    std::string errorLog() const;

private:
    bool start(const Features& features);
    void stop();

    std::filesystem::path root_;
    std::filesystem::path prefix_;
    int port_ = 0;
    int pid_ = -1;
};

}  // namespace e2e
