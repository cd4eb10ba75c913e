#include "promo/WebFeed.h"

#include <cstring>
#include <filesystem>
#include <map>
#include <string_view>
#include <type_traits>

#include <rapidjson/document.h>

#include "engine/FileUtils.h"
#include "engine/HttpClient.h"
#include "engine/Image.h"
#include "engine/JsonReader.h"
#include "engine/Platform.h"
#include "engine/Texture.h"
#include "engine/Utf8.h"
#include "game/RuntimeConfig.h"

static_assert(std::is_same_v<WebFeed::Callback, eng::HttpClient::Callback>);

// One object of an array of a document: the reader's value, inside the document.
class WebFeed::Object {
  public:
    explicit Object(const rapidjson::Value& json) : json(&json) {}
    const rapidjson::Value* json;
};

// The parsed text, with each array of its top-level object taken apart once: its objects, at most
// kMaxEntries, anything else in it left out. Where two members share a name the first counts, as
// it does for the reader's own lookup.
class WebFeed::Document {
  public:
    explicit Document(std::shared_ptr<const rapidjson::Document> parsed)
        : parsed_(std::move(parsed)) {
        for (const auto& member : parsed_->GetObject()) {
            std::string name(member.name.GetString(), member.name.GetStringLength());
            auto [array, first] = arrays_.try_emplace(std::move(name));
            if (!first || !member.value.IsArray()) continue;
            for (const auto& v : member.value.GetArray()) {
                if (array->second.size() == kMaxEntries) break;
                if (v.IsObject()) array->second.emplace_back(v);
            }
        }
    }

    // The objects of the array `member`; null when the document has no such array.
    const std::vector<Object>* array(std::string_view member) const {
        auto found = arrays_.find(member);
        return found == arrays_.end() ? nullptr : &found->second;
    }

  private:
    std::shared_ptr<const rapidjson::Document> parsed_;  // what the objects point into
    std::map<std::string, std::vector<Object>, std::less<>> arrays_;
};

namespace {

bool isFeedDocument(const rapidjson::Document& doc) {
    return doc.IsObject();
}

}  // namespace

std::string WebFeed::address(const std::string& path) {
    // Trailing slashes go so that a path with its own leading slash joins with just one: "host//"
    // and "/list" give "host/list". No slash is added for a path that lacks one.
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
    // The name is appended without a separator, so the writable path has to end in one.
    std::string path = eng::FileUtils::instance().getWritablePath() + fileName;
    if (logPath) eng::Platform::instance().log("Path= %s", path.c_str());
    return eng::FileUtils::instance().writeData(path, response.data.data(), response.data.size());
}

size_t WebFeed::fileSize(const std::string& fileName) {
    // With an error code file_size() reports failure without throwing. Its return value is then
    // the largest possible number, so ec has to be checked first. A missing file and an empty one
    // both give 0.
    std::error_code ec;
    auto size =
        std::filesystem::file_size(eng::FileUtils::instance().getWritablePath() + fileName, ec);
    return ec ? 0 : static_cast<size_t>(size);
}

void WebFeed::getDocument(const std::string& url, const std::string& tag, Callback cb) {
    eng::HttpClient::instance().getJson(url, tag, {kMaxDocumentBytes, kMaxDepth}, std::move(cb));
}

std::shared_ptr<const WebFeed::Document> WebFeed::loadDataWithRapidJson(
    const eng::HttpResponse& response, const std::string& fileName) {
    if (response.data.size() < kEmptyBelowBytes) return nullptr;
    if (!response.json || !isFeedDocument(*response.json)) {
        eng::Platform::instance().log(
            "%s: not a feed document (%s)", fileName.c_str(),
            response.jsonError.empty() ? "not an object" : response.jsonError.c_str());
        return nullptr;
    }
    return std::make_shared<const Document>(response.json);
}

std::shared_ptr<const WebFeed::Document> WebFeed::readDocument(const char* text, size_t size) {
    if (size < kEmptyBelowBytes) return nullptr;
    auto parsed = std::make_shared<rapidjson::Document>();
    if (!eng::JsonReader::parse(text, size, *parsed, nullptr, kMaxDepth) ||
        !isFeedDocument(*parsed))
        return nullptr;
    return std::make_shared<const Document>(std::move(parsed));
}

std::vector<const WebFeed::Object*> WebFeed::objectsOf(const Document& document,
                                                       const char* member) {
    std::vector<const Object*> out;
    if (const auto* objects = document.array(member))
        for (const auto& object : *objects) out.push_back(&object);
    return out;
}

std::string WebFeed::text(const Object& object, const char* member) {
    const rapidjson::Value& json = *object.json;
    auto it = json.FindMember(member);
    if (it == json.MemberEnd() || !it->value.IsString()) return {};
    std::string value(it->value.GetString(), it->value.GetStringLength());
    if (std::strcmp(member, "appname") == 0)
        return eng::Utf8::firstCodePoints(value, kMaxNameCharacters);
    // An address cut short would lead somewhere else: an overlong one reads as none.
    return value.size() > kMaxAddressBytes ? std::string() : value;
}

void WebFeed::getProfilePictureFromServer(const std::string& url, PictureKind kind, Callback cb) {
    eng::Platform::instance().log("%s", url.c_str());
    auto limits =
        kind == PictureKind::Icon ? eng::Image::networkIconLimits() : eng::Image::networkLimits();
    eng::HttpClient::instance().getPicture(url, "", limits, std::move(cb));
}

std::shared_ptr<eng::Texture> WebFeed::decodePicture(const eng::HttpResponse& response) {
    // Decoded on the HTTP worker already: only the texture is made here.
    if (!response.picture) return nullptr;
    // The pixels are moved out even though the response is const, so call this once per response.
    return eng::Texture::create(std::move(*response.picture));
}
