#include "sdk/core/Redactor.h"

#include <algorithm>
#include <cctype>
#include <mutex>
#include <set>
#include <vector>

#include "platform/runtime/StateRegistry.h"

namespace sdk {
namespace {

struct Secrets {
    std::mutex mutex;
    std::set<std::string> values;
};

Secrets& Store() {
    static Secrets* store = [] {
        auto* s = new Secrets();
        platform::StateRegistry::Register("sdk.Redactor", [] {
            std::lock_guard lock(Store().mutex);
            Store().values.clear();
        });
        return s;
    }();
    return *store;
}

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

// Masks the value after every `"key"` (optionally `\"key\"` inside an escaped JSON text) followed by
// a colon, when the key names a secret: a quoted value up to its closing quote, or a bare value up
// to the next delimiter.
std::string MaskSecretMembers(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const bool escaped = text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '"';
        if (text[i] != '"' && !escaped) {
            out += text[i++];
            continue;
        }
        const std::size_t quoteLen = escaped ? 2 : 1;
        const std::size_t keyStart = i + quoteLen;
        std::size_t keyEnd = keyStart;
        while (keyEnd < text.size() && text[keyEnd] != '"' && text[keyEnd] != '\\' && keyEnd - keyStart < 64) ++keyEnd;
        const bool closes = escaped ? (keyEnd + 1 < text.size() && text[keyEnd] == '\\' && text[keyEnd + 1] == '"')
                                    : (keyEnd < text.size() && text[keyEnd] == '"');
        if (!closes) {
            out.append(text, i, quoteLen);
            i += quoteLen;
            continue;
        }
        const std::string key = text.substr(keyStart, keyEnd - keyStart);
        std::size_t j = keyEnd + quoteLen;
        while (j < text.size() && (text[j] == ' ' || text[j] == '\t')) ++j;
        out.append(text, i, j - i);
        i = j;
        if (j >= text.size() || text[j] != ':' || !Redactor::IsSecretKey(key)) continue;
        // The member's value.
        out += ':';
        ++j;
        while (j < text.size() && (text[j] == ' ' || text[j] == '\t')) out += text[j++];
        const bool valueEscapedQuote = j + 1 < text.size() && text[j] == '\\' && text[j + 1] == '"';
        if (j < text.size() && (text[j] == '"' || valueEscapedQuote)) {
            const std::size_t vq = valueEscapedQuote ? 2 : 1;
            std::size_t k = j + vq;
            while (k < text.size()) {
                if (valueEscapedQuote) {
                    if (text[k] == '\\' && k + 1 < text.size() && text[k + 1] == '"') break;
                    if (text[k] == '\\' && k + 1 < text.size()) {
                        k += 2;
                        continue;
                    }
                } else {
                    if (text[k] == '\\' && k + 1 < text.size()) {
                        k += 2;
                        continue;
                    }
                    if (text[k] == '"') break;
                }
                ++k;
            }
            out.append(text, j, vq);
            out += Redactor::kMask;
            if (k < text.size()) out.append(text, k, vq);
            i = std::min(text.size(), k + vq);
        } else {
            std::size_t k = j;
            while (k < text.size() && text[k] != ',' && text[k] != '}' && text[k] != ']' && text[k] != '\n') ++k;
            if (k > j) out += Redactor::kMask;
            i = k;
        }
    }
    return out;
}

}  // namespace

void Redactor::AddSecret(const std::string& secret) {
    if (secret.size() < 4) return;
    if (std::all_of(secret.begin(), secret.end(), [](unsigned char c) { return std::isspace(c) != 0; })) return;
    auto& s = Store();
    std::lock_guard lock(s.mutex);
    s.values.insert(secret);
}

void Redactor::RemoveSecret(const std::string& secret) {
    auto& s = Store();
    std::lock_guard lock(s.mutex);
    s.values.erase(secret);
}

bool Redactor::IsSecretKey(const std::string& key) {
    static const std::set<std::string> names = {
        "password", "passwd", "pwd", "client_key", "clientkey", "jwt", "token", "access_token",
        "refresh_token", "id_token", "character_jwt_token", "device_token", "authorization",
        "secret", "sign", "log_secret", "login_last_key_token",
    };
    const std::string lower = Lower(key);
    if (names.count(lower) != 0) return true;
    return lower.size() > 4 && (lower.ends_with("_token") || lower.ends_with("password") || lower.ends_with("secret"));
}

std::string Redactor::Redact(const std::string& text) {
    std::string out = MaskSecretMembers(text);
    std::set<std::string> secrets;
    {
        auto& s = Store();
        std::lock_guard lock(s.mutex);
        secrets = s.values;
    }
    // Longer secrets first, so one that contains another is masked whole.
    std::vector<std::string> ordered(secrets.begin(), secrets.end());
    std::sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
    std::string next;
    for (const auto& secret : ordered) {
        // One pass per secret that occurs, appending to a fresh text: masking in place would move
        // the rest of the text once per occurrence.
        std::size_t pos = out.find(secret);
        if (pos == std::string::npos) continue;
        next.clear();
        next.reserve(out.size());
        std::size_t copied = 0;
        for (; pos != std::string::npos; pos = out.find(secret, pos)) {
            // Just after a mask of this same secret the character before is the secret's last one;
            // it passes this test exactly when the mask's "*" would have.
            const bool startsWord = pos == 0 || !IsWordChar(out[pos - 1]) || !IsWordChar(secret.front());
            const std::size_t end = pos + secret.size();
            const bool endsWord = end >= out.size() || !IsWordChar(out[end]) || !IsWordChar(secret.back());
            if (startsWord && endsWord) {
                next.append(out, copied, pos - copied);
                next += kMask;
                copied = end;
            }
            pos = end;
        }
        next.append(out, copied, std::string::npos);
        out.swap(next);
    }
    return out;
}

}  // namespace sdk
