#include "tools/fake_account_service/control/FakeAccountServiceProcess.h"

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace fakeaccount {

std::string FakeAccountServiceProcess::DefaultProgram() {
    const char* build = std::getenv("CLIENT_BUILD_DIR");
    return std::string(build ? build : ".") + "/tools/fake_account_service/fake_account_service";
}

FakeAccountServiceProcess::Folder::Folder(const std::vector<std::string>& args) {
    for (const auto& arg : args) {
        if (arg == "--ca-out" || arg == "--cert") return;
    }
    std::string pattern = (std::filesystem::temp_directory_path() / "fake_account-XXXXXX").string();
    if (const char* made = ::mkdtemp(pattern.data())) path = made;
}

FakeAccountServiceProcess::Folder::~Folder() {
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
}

std::vector<std::string> FakeAccountServiceProcess::WithCaOut(std::vector<std::string> args, const Folder& folder) {
    if (!folder.path.empty()) {
        args.push_back("--ca-out");
        args.push_back(folder.path + "/ca.pem");
    }
    return args;
}

FakeAccountServiceProcess::FakeAccountServiceProcess(std::vector<std::string> args, std::string program)
    : folder_(args), process_(WithCaOut(std::move(args), folder_), std::move(program)) {
    if (!process_.Started()) return;
    if (auto line = process_.WaitFor("CA ")) caFile_ = line->substr(3);
}

FakeAccountServiceProcess::~FakeAccountServiceProcess() { process_.Stop(); }

std::string FakeAccountServiceProcess::Url(const std::string& path) const {
    return "https://127.0.0.1:" + std::to_string(Port()) + path;
}

bool FakeAccountServiceProcess::Fault(const std::string& path, const std::string& rule) {
    process_.Command("fault " + path + "=" + rule);
    return process_.WaitFor("OK fault " + path).has_value();
}

bool FakeAccountServiceProcess::Clear() {
    process_.Command("clear");
    return process_.WaitFor("OK clear").has_value();
}

bool FakeAccountServiceProcess::ExpireTokens() {
    process_.Command("expire");
    return process_.WaitFor("OK expire").has_value();
}

int FakeAccountServiceProcess::Hits(const std::string& path) {
    process_.Command("hits " + path);
    auto line = process_.WaitFor("HITS " + path + " ");
    if (!line) return -1;
    return std::atoi(line->c_str() + 6 + path.size());
}

}  // namespace fakeaccount
