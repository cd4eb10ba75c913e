// feed-server: the publisher's cross-promotion web service in small, on loopback, for demos and
// for the online scenario. It answers the three feed documents from a folder and serves the
// pictures they name:
//
//   ROOT/api/moregames.json   -> GET /webservice/api/moregames/35
//   ROOT/api/banner.json      -> GET /webservice/api/banner/35
//   ROOT/api/singlegame.json  -> GET /webservice/api/singlegame/35
//   ROOT/pictures/...         -> GET /pictures/...
//
// Documents are read on every request and "{BASE}" in them becomes http://HOST:PORT, so the
// picture addresses always point back at this server. Port 0 takes any free port; the first line
// on stdout names the address ("feed-server: http://127.0.0.1:PORT").

#include <httplib.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>

namespace {

struct Options {
    std::string host = "127.0.0.1";
    int port = 0;
    std::string root = "tools/feed-server/sample";
    bool quiet = false;
};

struct Document {
    const char* path;
    const char* file;
};
constexpr Document kDocuments[] = {
    {"/webservice/api/moregames/35", "api/moregames.json"},
    {"/webservice/api/banner/35", "api/banner.json"},
    {"/webservice/api/singlegame/35", "api/singlegame.json"},
};
constexpr const char* kBasePlaceholder = "{BASE}";

void usage() {
    std::fprintf(stderr,
                 "usage: feed-server [--port N] [--root DIR] [--host ADDRESS] [--quiet]\n"
                 "  --port N      port to listen on (0: any free port; default 0)\n"
                 "  --root DIR    feed folder with api/*.json and pictures/ "
                 "(default tools/feed-server/sample)\n"
                 "  --host ADDR   address to listen on (default 127.0.0.1)\n"
                 "  --quiet       no request log on stderr\n");
}

std::optional<Options> parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        bool hasValue = i + 1 < argc;
        if (a == "--port" && hasValue) {
            char* end = nullptr;
            long port = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || port < 0 || port > 65535) return std::nullopt;
            o.port = static_cast<int>(port);
        } else if (a == "--root" && hasValue) {
            o.root = argv[++i];
        } else if (a == "--host" && hasValue) {
            o.host = argv[++i];
        } else if (a == "--quiet") {
            o.quiet = true;
        } else {
            return std::nullopt;
        }
    }
    return o;
}

std::optional<std::string> readFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(f), {});
}

std::string withBase(std::string body, const std::string& base) {
    std::string placeholder = kBasePlaceholder;
    for (size_t at = body.find(placeholder); at != std::string::npos;
         at = body.find(placeholder, at + base.size()))
        body.replace(at, placeholder.size(), base);
    return body;
}

// SIGINT and SIGTERM stop the server from a thread of their own (nothing runs in a handler).
void stopOnSignals(httplib::Server& server, sigset_t signals) {
    std::thread([&server, signals] {
        int received = 0;
        sigwait(&signals, &received);
        server.stop();
    }).detach();
}

}  // namespace

int main(int argc, char** argv) {
    auto options = parse(argc, argv);
    if (!options) {
        usage();
        return 2;
    }
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);  // before any thread starts

    httplib::Server server;
    int port = options->port;
    if (port == 0)
        port = server.bind_to_any_port(options->host);
    else if (!server.bind_to_port(options->host, port))
        port = -1;
    if (port <= 0) {
        std::fprintf(stderr, "feed-server: cannot listen on %s:%d\n", options->host.c_str(),
                     options->port);
        return 1;
    }
    std::string base = "http://" + options->host + ":" + std::to_string(port);
    std::string root = options->root;

    for (const auto& doc : kDocuments) {
        std::string file = root + "/" + doc.file;
        server.Get(doc.path, [file, base](const httplib::Request&, httplib::Response& res) {
            auto body = readFile(file);
            if (!body) {
                res.status = 404;
                return;
            }
            res.set_content(withBase(*body, base), "application/json");
        });
    }
    if (!server.set_mount_point("/pictures", root + "/pictures"))
        std::fprintf(stderr, "feed-server: no pictures folder in %s\n", root.c_str());
    if (!options->quiet)
        server.set_logger([](const httplib::Request& req, const httplib::Response& res) {
            std::fprintf(stderr, "feed-server: %s %s -> %d\n", req.method.c_str(), req.path.c_str(),
                         res.status);
        });

    stopOnSignals(server, signals);
    std::printf("feed-server: %s\n", base.c_str());
    std::fflush(stdout);
    return server.listen_after_bind() ? 0 : 1;
}
