#include "sdk/login/SdkUserTable.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "platform/engine/Application.h"
#include "platform/engine/AtomicFileGuard.h"
#include "platform/keystore/KeyStore.h"
#include "platform/runtime/StateRegistry.h"
#include "platform/runtime/TextParser.h"
#include "platform/runtime/Utf16.h"
#include "sdk/device/CommonUtil.h"
#include "sdk/login/ProtectedPrefs.h"
#include "sdk/services/LogUtil.h"

namespace sdk {
namespace {

struct TableState {
    std::unique_ptr<SdkUserTable> instance;
    std::optional<std::string> path;
};

TableState& State() {
    static TableState* state = [] {
        auto* s = new TableState();
        platform::StateRegistry::Register("sdk.SdkUserTable", [] {
            State().instance.reset();
            State().path.reset();
        });
        return s;
    }();
    return *state;
}

void Diagnostic(const std::string& line) {
    if (auto* log = LogUtil::I()) log->Log(line);
}

// The table's text; none when it cannot be read, with the reason in `why` (empty when the guard
// already said it: the file is kept). A FIFO, folder or device at its name is refused without
// being read.
std::optional<std::string> ReadFile(engine::AtomicFileGuard& file, std::string& why) {
    std::string text;
    const auto status = file.Read(SdkUserTable::kMaxFileSize, text, &why);
    if (status == engine::AtomicFile::ReadStatus::Missing) why = "is missing";
    if (status == engine::AtomicFile::ReadStatus::Failed) why.clear();
    if (status != engine::AtomicFile::ReadStatus::Ok) return std::nullopt;
    return text;
}

// Bytes an earlier client's unmarked seal gives: a nonce and a tag at least, and no text. Its
// tokens in the clear were base64 of UTF-8 text, which random bytes of that length never are.
bool LooksSealed(const std::string& bytes) {
    return bytes.size() >= platform::KeyStore::kSealedOverhead &&
           platform::Utf16::ToUtf8(platform::Utf16::FromUtf8(bytes)) != bytes;
}

std::string Attr(const tinyxml2::XMLElement& element, const char* name) {
    const char* value = element.Attribute(name);
    return value ? std::string(value) : std::string();
}

// The user id of an element; none when it is not valid base64.
std::optional<std::string> DecodedUserId(const tinyxml2::XMLElement& element) {
    return CommonUtil::DecodeBase64(Attr(element, "user_id"), std::nullopt);
}

std::optional<SDKAuthChannelUserInfo> ReadEntry(const tinyxml2::XMLElement& element) {
    SDKAuthChannelUserInfo info;
    std::int64_t type = 0;
    std::int64_t stamp = 0;
    if (!platform::TextParser::TryParseInt64(Attr(element, "login_type"), type) || type < INT32_MIN || type > INT32_MAX ||
        !platform::TextParser::TryParseInt64(Attr(element, "login_timestamp"), stamp)) {
        return std::nullopt;
    }
    auto userId = DecodedUserId(element);
    if (!userId) return std::nullopt;
    info.LoginType = static_cast<std::int32_t>(type);
    info.LoginTimeStamp = stamp;
    info.UserId = *userId;
    const std::string token = Attr(element, "token");
    auto decoded = ProtectedPrefs::IsMarked(token) ? std::nullopt : CommonUtil::DecodeBase64(token, std::nullopt);
    if (auto plain = ProtectedPrefs::Unprotect(token)) {
        info.Token = *plain;
    } else if (ProtectedPrefs::IsMarked(token) || (decoded && LooksSealed(*decoded))) {
        // Sealed with a lost key (an earlier client sealed without the marker): no token rather
        // than its ciphertext. Without a key this run the key store has said so already.
        if (platform::KeyStore::HasKey()) {
            LogUtil::EngineError("user table: a token does not open with the key store's key; it is read as none");
        }
        info.Token.clear();
    } else if (decoded) {
        info.Token = *decoded;
    } else {
        info.Token = token;
    }
    info.Email = Attr(element, "email");
    info.AvatarURL = Attr(element, "avatar_url");
    info.JsonString = Attr(element, "extra");
    info.UserName = Attr(element, "user_name");
    info.FirstName = Attr(element, "first_name");
    info.LastName = Attr(element, "last_name");
    return info;
}

bool SameEntry(const tinyxml2::XMLElement& element, const SDKAuthChannelUserInfo& info) {
    std::int64_t type = 0;
    if (!platform::TextParser::TryParseInt64(Attr(element, "login_type"), type) || type != info.LoginType) return false;
    auto userId = DecodedUserId(element);
    return userId && *userId == info.UserId;
}

}  // namespace

const std::string& SdkUserTable::SdkUserTablePath() {
    auto& s = State();
    if (s.path) return *s.path;
    static const std::string none;
    auto file = engine::Application::DataFile(kFileName);
    if (file.empty()) return none;
    s.path = file.string();
    return *s.path;
}

SdkUserTable& SdkUserTable::Ins() {
    auto& s = State();
    if (!s.instance) {
        s.instance.reset(new SdkUserTable());
        // What a write that died half-way left beside the table.
        if (!SdkUserTablePath().empty()) engine::AtomicFile::RemoveStale(SdkUserTablePath());
        std::error_code ec;
        if (!SdkUserTablePath().empty() && !std::filesystem::exists(SdkUserTablePath(), ec)) {
            Diagnostic("Create SdkUserTable");
            tinyxml2::XMLDocument document;
            document.InsertEndChild(document.NewElement("root"));
            s.instance->Write(document);
        }
    }
    return *s.instance;
}

std::optional<std::vector<SDKAuthChannelUserInfo>> SdkUserTable::ParseTable(const std::string& text) {
    tinyxml2::XMLDocument document;
    if (document.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) return std::nullopt;
    std::vector<SDKAuthChannelUserInfo> entries;
    const auto* root = document.FirstChildElement("root");
    if (root == nullptr) return entries;
    for (const auto* element = root->FirstChildElement(); element != nullptr; element = element->NextSiblingElement()) {
        if (auto entry = ReadEntry(*element)) {
            entries.push_back(std::move(*entry));
        } else {
            Diagnostic("SdkUserTable: an entry that cannot be read is skipped");
        }
    }
    return entries;
}

engine::AtomicFileGuard& SdkUserTable::File() const {
    // The path is empty until a data folder is set, and fixed from then on.
    if (!file_ || file_->path() != SdkUserTablePath()) {
        file_.emplace("SdkUserTable: the table", SdkUserTablePath(), "it counts as empty");
    }
    return *file_;
}

std::optional<std::vector<SDKAuthChannelUserInfo>> SdkUserTable::GetInfo() const {
    std::error_code ec;
    if (!std::filesystem::exists(SdkUserTablePath(), ec)) return std::nullopt;
    std::string why = "is not a table";
    auto text = ReadFile(File(), why);
    std::optional<std::vector<SDKAuthChannelUserInfo>> entries;
    if (text) entries = ParseTable(*text);
    if (!entries) {
        if (!why.empty()) {
            LogUtil::EngineWarning("SdkUserTable: the table cannot be read (it " + why + "); it counts as empty");
        }
        return std::vector<SDKAuthChannelUserInfo>();
    }
    std::stable_sort(entries->begin(), entries->end(),
                     [](const auto& a, const auto& b) { return a.LoginTimeStamp > b.LoginTimeStamp; });
    return entries;
}

void SdkUserTable::UpdateInfo(const SDKAuthChannelUserInfo* channelUserInfo) {
    std::error_code ec;
    if (!std::filesystem::exists(SdkUserTablePath(), ec)) {
        Diagnostic("UpdateInfo...CVN_USER_TABLE.xml doesn't exist");
        return;
    }
    if (channelUserInfo == nullptr) {
        Diagnostic("null authUserInfo");
        return;
    }
    const auto entries = GetInfo().value_or(std::vector<SDKAuthChannelUserInfo>());
    const bool present = std::any_of(entries.begin(), entries.end(), [&](const auto& e) {
        return e.LoginType == channelUserInfo->LoginType && e.UserId == channelUserInfo->UserId;
    });
    if (present) {
        ModifyInfo(*channelUserInfo);
    } else {
        AddInfo(*channelUserInfo);
    }
}

bool SdkUserTable::Load(tinyxml2::XMLDocument& document) const {
    std::string why = "is not a table";
    auto text = ReadFile(File(), why);
    if (text && document.Parse(text->data(), text->size()) == tinyxml2::XML_SUCCESS) return true;
    // A table that cannot be read is kept, and Write refuses it: no new one replaces it.
    if (!why.empty()) {
        LogUtil::EngineWarning("SdkUserTable: the table cannot be read (it " + why + "); a new one replaces it");
    }
    document.Clear();
    document.InsertEndChild(document.NewElement("root"));
    return false;
}

void SdkUserTable::AddInfo(const SDKAuthChannelUserInfo& channelUserInfo) {
    Diagnostic("SdkUserTable.AddInfo");
    tinyxml2::XMLDocument document;
    Load(document);
    auto* root = document.FirstChildElement("root");
    if (root == nullptr) return;
    auto* element = document.NewElement("info");
    SetAuthElement(element, channelUserInfo);
    root->InsertEndChild(element);
    Write(document);
}

void SdkUserTable::ModifyInfo(const SDKAuthChannelUserInfo& channelUserInfo) {
    Diagnostic("SdkUserTable.ModifyInfo");
    tinyxml2::XMLDocument document;
    Load(document);
    auto* root = document.FirstChildElement("root");
    if (root == nullptr) return;
    for (auto* element = root->FirstChildElement(); element != nullptr; element = element->NextSiblingElement()) {
        if (SameEntry(*element, channelUserInfo)) {
            const std::string stored = Attr(*element, "token");
            SetAuthElement(element, channelUserInfo);
            // Without the key this run the new token cannot be sealed, and the one stored may open
            // again in the next run: it stays as it is rather than give way to none.
            if (!platform::KeyStore::HasKey() && ProtectedPrefs::HasSealedForm(stored)) {
                element->SetAttribute("token", stored.c_str());
            }
            break;
        }
    }
    Write(document);
}

void SdkUserTable::SetAuthElement(tinyxml2::XMLElement* element, const SDKAuthChannelUserInfo& info) {
    if (element == nullptr) return;
    element->SetAttribute("login_type", std::to_string(info.LoginType).c_str());
    element->SetAttribute("login_timestamp", std::to_string(info.LoginTimeStamp).c_str());
    element->SetAttribute("token", info.Token.empty() ? "" : ProtectedPrefs::Protect(info.Token).c_str());
    element->SetAttribute("user_id", CommonUtil::EncodeBase64(info.UserId).c_str());
    element->SetAttribute("email", info.Email.c_str());
    element->SetAttribute("avatar_url", info.AvatarURL.c_str());
    element->SetAttribute("extra", info.JsonString.c_str());
    element->SetAttribute("user_name", info.UserName.c_str());
    element->SetAttribute("first_name", info.FirstName.c_str());
    element->SetAttribute("last_name", info.LastName.c_str());
}

bool SdkUserTable::Write(tinyxml2::XMLDocument& document) const {
    tinyxml2::XMLPrinter printer;
    document.Print(&printer);
    const std::string path = SdkUserTablePath();
    if (path.empty()) return false;
    // Its failed read said that the table is kept.
    if (File().kept()) return false;
    const char* data = printer.CStr();
    const std::size_t size = static_cast<std::size_t>(printer.CStrSize() > 0 ? printer.CStrSize() - 1 : 0);
    // Owner-only, and never through a link or a file planted beside the table.
    std::string error;
    if (!File().Replace(std::string_view(data, size), &error)) {
        LogUtil::EngineError("SdkUserTable: cannot write " + path + " (" + error + ")");
        return false;
    }
    return true;
}

}  // namespace sdk
