#include "promo/WebFeed.h"

#include <cstring>
#include <filesystem>

#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/Platform.h"
#include "engine/Texture.h"
#include "engine/Utf8.h"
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

void WebFeed::getDocument(const std::string& url, const std::string& tag,
                          eng::HttpClient::Callback cb) {
    eng::HttpClient::instance().getJson(url, tag, {kMaxDocumentBytes, kMaxDepth}, std::move(cb));
}

bool WebFeed::isFeedDocument(const rapidjson::Document& doc) {
    return doc.IsObject();
}

std::shared_ptr<const rapidjson::Document> WebFeed::loadDataWithRapidJson(
    const eng::HttpResponse& response, const std::string& fileName) {
    if (response.data.size() < kEmptyBelowBytes) return nullptr;
    if (!response.json || !isFeedDocument(*response.json)) {
        eng::Platform::instance().log(
            "%s: not a feed document (%s)", fileName.c_str(),
            response.jsonError.empty() ? "not an object" : response.jsonError.c_str());
        return nullptr;
    }
    return response.json;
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
    std::string value(it->value.GetString(), it->value.GetStringLength());
    if (std::strcmp(member, "appname") == 0)
        return eng::Utf8::firstCodePoints(value, kMaxNameCharacters);
    // An address cut short would lead somewhere else: an overlong one reads as none.
    return value.size() > kMaxAddressBytes ? std::string() : value;
}

void WebFeed::getProfilePictureFromServer(const std::string& url, PictureKind kind,
                                          eng::HttpClient::Callback cb) {
    eng::Platform::instance().log("%s", url.c_str());
    auto limits =
        kind == PictureKind::Icon ? eng::Image::networkIconLimits() : eng::Image::networkLimits();
    eng::HttpClient::instance().getPicture(url, "", limits, std::move(cb));
}

std::shared_ptr<eng::Texture> WebFeed::decodePicture(const eng::HttpResponse& response) {
    // Decoded on the HTTP worker already: only the texture is made here.
    if (!response.picture) return nullptr;
    return eng::Texture::create(std::move(*response.picture));
}
