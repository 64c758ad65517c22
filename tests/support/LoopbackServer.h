#pragma once
// A real HTTP server on 127.0.0.1 for tests of everything that downloads.

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace vornik::test {

/// Serves canned responses on an ephemeral loopback port from its own thread; stops (and
/// cuts short any slow response) in its destructor. Paths without a route answer 404.
class LoopbackServer {
public:
    LoopbackServer();
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    /// "http://127.0.0.1:PORT" (no trailing slash).
    std::string baseUrl() const;
    /// baseUrl() + path.
    std::string url(const std::string& path) const { return baseUrl() + path; }
    int port() const { return port_; }

    /// Answers GET path with the body and status.
    void serve(const std::string& path, std::string body, int status = 200,
               std::string contentType = "application/json");
    /// Answers GET path after waiting (the wait ends early when the server stops).
    void serveSlow(const std::string& path, std::chrono::milliseconds delay, std::string body = "slow");
    /// Answers GET path with `bytes` bytes of 'x'; chunked leaves out the Content-Length, so
    /// the client learns the size only while reading.
    void serveLarge(const std::string& path, size_t bytes, bool chunked = false);
    /// Answers GET path with a 302 to the location.
    void serveRedirect(const std::string& path, std::string location);
    /// Answers GET path with a chunked body sent `chunkBytes` at a time, one chunk per
    /// interval, `totalBytes` in all (a server that drips, or a slow but moving one).
    void serveDrip(const std::string& path, size_t chunkBytes, std::chrono::milliseconds interval, size_t totalBytes);
    /// Answers GET path with a chunked body that never ends.
    void serveEndless(const std::string& path);
    /// Answers GET path with bytes already encoded, announced by Content-Encoding.
    void serveEncoded(const std::string& path, std::string encodedBody, std::string encoding);
    /// Answers GET path with the body, an ETag and a Last-Modified header, as a static file
    /// server does; a request whose If-None-Match holds the ETag (or, without If-None-Match,
    /// whose If-Modified-Since is the Last-Modified) gets 304 without a body. Empty
    /// validators are not sent. With a refusal status, every conditional request gets that
    /// status instead, as from a server or proxy that cannot take its validators.
    void serveVersioned(const std::string& path, std::string body, std::string etag, std::string lastModified,
                        int conditionalRefusal = 0);

    /// Requests received so far, in total or for one path.
    int requestCount() const;
    int requestCount(const std::string& path) const;
    /// The User-Agent header of the latest request.
    std::string lastUserAgent() const;
    /// A header of the latest request ("" when it had none).
    std::string lastRequestHeader(const std::string& name) const;
    /// The status of the latest response (0 before any).
    int lastStatus() const;

private:
    struct Route {
        int status = 200;
        std::string body{};
        std::string contentType{};
        std::chrono::milliseconds delay{0};
        std::string location{};
        bool chunked = false;
        size_t chunkBytes = 4096;
        std::chrono::milliseconds chunkInterval{0};
        bool endless = false;
        std::string encoding{};
        std::string etag{};
        std::string lastModified{};
        int conditionalRefusal = 0;
    };

    void handle(const httplib::Request& request, httplib::Response& response);
    void setRoute(const std::string& path, Route route);
    /// Sends the route's body as chunks, pacing them and never ending when it is endless.
    void sendChunked(Route route, httplib::Response& response);
    static bool isCurrent(const Route& route, const httplib::Request& request);

    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;

    mutable std::mutex mutex_;
    std::condition_variable stopped_;
    bool stopping_ = false;
    std::map<std::string, Route> routes_;
    std::map<std::string, int> counts_;
    int total_ = 0;
    std::string lastUserAgent_;
    /// The latest request's headers, names lower-cased.
    std::map<std::string, std::string> lastHeaders_;
    int lastStatus_ = 0;
};

}  // namespace vornik::test
