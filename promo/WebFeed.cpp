#include "promo/WebFeed.h"

#include <filesystem>

#include <rapidjson/error/en.h>

#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/Platform.h"
#include "engine/Texture.h"
#include "game/RuntimeConfig.h"

std::string WebFeed::address(const std::string& path) {
    std::string host = RuntimeConfig::instance().webServiceHost;
    while (!host.empty() && host.back() == '/') host.pop_back();
    return host + path;
}

bool WebFeed::checkResponse(const eng::HttpResponse& response) {
    // An error page is not a document: a transfer that ended with an HTTP error code fails too.
    bool ok = response.succeeded && response.responseCode >= 200 && response.responseCode < 300;
    if (ok) return true;
    auto& log = eng::Platform::instance();
    log.log("onHttpRequestCompleted - Response code: %lu",
            static_cast<unsigned long>(response.responseCode));
    log.log("onHttpRequestCompleted - Response failed");
    log.log("onHttpRequestCompleted - Error buffer: %s", response.errorBuffer.c_str());
    return false;
}

bool WebFeed::writeFileFromRequest(const eng::HttpResponse& response, const std::string& fileName,
                                   bool logPath) {
    std::string path = eng::FileUtils::instance().getWritablePath() + fileName;
    if (logPath) eng::Platform::instance().log("Path= %s", path.c_str());
    return eng::FileUtils::instance().writeData(path, response.data.data(), response.data.size());
}

size_t WebFeed::fileSize(const std::string& fileName) {
    std::error_code ec;
    auto size =
        std::filesystem::file_size(eng::FileUtils::instance().getWritablePath() + fileName, ec);
    return ec ? 0 : static_cast<size_t>(size);
}

bool WebFeed::nestsTooDeep(const std::string& text) {
    int depth = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"')
            inString = true;
        else if (c == '[' || c == '{') {
            if (++depth > kMaxDepth) return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

std::optional<rapidjson::Document> WebFeed::loadDataWithRapidJson(const std::string& fileName) {
    std::string path = eng::FileUtils::instance().getWritablePath() + fileName;
    std::string body = eng::FileUtils::instance().getString(path);
    if (body.size() < kEmptyBelowBytes) return std::nullopt;
    if (nestsTooDeep(body)) {
        eng::Platform::instance().log("%s: nested too deeply, ignored", fileName.c_str());
        return std::nullopt;
    }
    rapidjson::Document doc;
    doc.Parse<rapidjson::kParseIterativeFlag>(body.c_str(), body.size());
    if (doc.HasParseError() || !doc.IsObject()) {
        eng::Platform::instance().log("%s: not a feed document (%s)", fileName.c_str(),
                                      doc.HasParseError()
                                          ? rapidjson::GetParseError_En(doc.GetParseError())
                                          : "not an object");
        return std::nullopt;
    }
    return doc;
}

std::vector<const rapidjson::Value*> WebFeed::objectsOf(const rapidjson::Value& document,
                                                        const char* member) {
    std::vector<const rapidjson::Value*> out;
    if (!document.IsObject()) return out;
    auto it = document.FindMember(member);
    if (it == document.MemberEnd() || !it->value.IsArray()) return out;
    for (const auto& v : it->value.GetArray()) {
        if (out.size() == kMaxEntries) break;
        if (v.IsObject()) out.push_back(&v);
    }
    return out;
}

std::string WebFeed::text(const rapidjson::Value& object, const char* member) {
    if (!object.IsObject()) return {};
    auto it = object.FindMember(member);
    if (it == object.MemberEnd() || !it->value.IsString()) return {};
    return std::string(it->value.GetString(), it->value.GetStringLength());
}

void WebFeed::getProfilePictureFromServer(const std::string& url, eng::HttpClient::Callback cb) {
    eng::Platform::instance().log("%s", url.c_str());
    eng::HttpClient::instance().get(url, "", std::move(cb));
}

std::shared_ptr<eng::Texture> WebFeed::decodePicture(const eng::HttpResponse& response) {
    bool ok = response.succeeded && response.responseCode >= 200 && response.responseCode < 300;
    if (!ok || response.data.empty()) return nullptr;
    eng::Image image;
    if (!image.initWithBytes(reinterpret_cast<const unsigned char*>(response.data.data()),
                             response.data.size(), eng::Image::networkLimits()))
        return nullptr;
    return eng::Texture::create(std::move(image));
}
