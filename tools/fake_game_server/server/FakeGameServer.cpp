#include "tools/fake_game_server/server/FakeGameServer.h"
#include "tools/fake_game_server/server/Scenarios.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>
#include <google/protobuf/stubs/strutil.h>
#include <google/protobuf/text_format.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>
#include <sstream>
#include <thread>

#include "protocol/MsgFactory.h"
#include "protocol/map.pb.h"
#include "tools/fake_game_server/server/ConnectTable.h"
#include "tools/fake_game_server/server/Scenarios.h"

namespace fakeserver {
namespace {

std::string NextWord(std::string& rest) {
    const auto start = rest.find_first_not_of(' ');
    if (start == std::string::npos) {
        rest.clear();
        return {};
    }
    const auto end = rest.find(' ', start);
    std::string word = rest.substr(start, end == std::string::npos ? std::string::npos : end - start);
    rest = end == std::string::npos ? std::string{} : rest.substr(end + 1);
    return word;
}

bool ParseInt(const std::string& word, long long& value) {
    if (word.empty()) return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtoll(word.c_str(), &end, 10);
    return errno == 0 && end != nullptr && *end == '\0';
}

bool ParseHex(const std::string& text, std::string& bytes) {
    bytes.clear();
    int high = -1;
    for (char c : text) {
        if (c == ' ') continue;
        int v;
        if (c >= '0' && c <= '9') v = c - '0';
        else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
        else return false;
        if (high < 0) {
            high = v;
        } else {
            bytes.push_back(static_cast<char>(high * 16 + v));
            high = -1;
        }
    }
    return high < 0;
}

std::string Hex(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

void PutVarint(std::string& out, std::uint64_t v) {
    while (v >= 0x80) {
        out.push_back(static_cast<char>((v & 0x7F) | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<char>(v));
}

// The text form of a singular field of the request, for "{field}" in a rule; "outer.inner" names a
// field of a singular message field.
bool FieldText(const google::protobuf::Message& m, const std::string& name, std::string& text) {
    using FD = google::protobuf::FieldDescriptor;
    if (const auto dot = name.find('.'); dot != std::string::npos) {
        const auto* outer = m.GetDescriptor()->FindFieldByName(name.substr(0, dot));
        if (outer == nullptr || outer->is_repeated() || outer->cpp_type() != FD::CPPTYPE_MESSAGE) return false;
        return FieldText(m.GetReflection()->GetMessage(m, outer), name.substr(dot + 1), text);
    }
    const auto* field = m.GetDescriptor()->FindFieldByName(name);
    if (field == nullptr || field->is_repeated()) return false;
    const auto* r = m.GetReflection();
    switch (field->cpp_type()) {
        case FD::CPPTYPE_INT32: text = std::to_string(r->GetInt32(m, field)); return true;
        case FD::CPPTYPE_INT64: text = std::to_string(r->GetInt64(m, field)); return true;
        case FD::CPPTYPE_UINT32: text = std::to_string(r->GetUInt32(m, field)); return true;
        case FD::CPPTYPE_UINT64: text = std::to_string(r->GetUInt64(m, field)); return true;
        case FD::CPPTYPE_BOOL: text = r->GetBool(m, field) ? "true" : "false"; return true;
        case FD::CPPTYPE_ENUM: text = std::to_string(r->GetEnumValue(m, field)); return true;
        case FD::CPPTYPE_STRING: text = google::protobuf::CEscape(r->GetString(m, field)); return true;
        default: return false;
    }
}

std::string Substitute(const std::string& command, const google::protobuf::Message* request) {
    if (request == nullptr) return command;
    std::string out;
    std::size_t i = 0;
    while (i < command.size()) {
        // The innermost pair: a placeholder may stand inside a text-format sub-message.
        const auto close = command.find('}', i);
        const auto open = close == std::string::npos ? std::string::npos : command.rfind('{', close);
        std::string text;
        if (close == std::string::npos || open == std::string::npos || open < i) {
            out += command.substr(i);
            break;
        }
        out += command.substr(i, open - i);
        if (FieldText(*request, command.substr(open + 1, close - open - 1), text)) {
            out += text;
        } else {
            out += command.substr(open, close - open + 1);  // text-format braces stay
        }
        i = close + 1;
    }
    return out;
}

bool ParseFloat(const std::string& word, float& value) {
    if (word.empty()) return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtof(word.c_str(), &end);
    return errno == 0 && end != nullptr && *end == '\0';
}

// A sprite type by number or by its name in msg.enums.SpriteType.
bool ParseSpriteType(const std::string& word, long long& type) {
    if (ParseInt(word, type)) return true;
    msg::enums::SpriteType named{};
    if (!msg::enums::SpriteType_Parse(word, &named)) return false;
    type = named;
    return true;
}

// The info message that a sprite type carries in typeInfo; none for other types.
std::unique_ptr<google::protobuf::Message> SpriteInfoOf(std::int32_t type) {
    switch (type) {
        case msg::enums::playerTroop: return std::make_unique<msg::map::PlayerTroopInfo>();
        case msg::enums::pickup: return std::make_unique<msg::map::PickupItemInfo>();
        case msg::enums::monster: return std::make_unique<msg::map::MonsterInfo>();
        case msg::enums::citySprite: return std::make_unique<msg::map::CityInfo>();
        default: return nullptr;
    }
}

}  // namespace

std::vector<std::string> FakeGameServer::Scenario(const std::string& name) {
    if (name == "idle") return {};
    if (name == "city") return ScenarioCity();
    if (name == "chapters") return ScenarioChapters();
    if (name == "heroes") return HeroesScenario();
    if (name == "login") {
        return {
            "on 101 send 102 accountId: 1 server { id: 1 name: \"Local\" online: true } "
            "character { id: 10001 sid: 1 lastLoginTs: 1 }",
            "on 103 send 104 character { id: 10002 sid: {sid} }",
            "on 105 send 106 pid: {pid} sid: {sid}",
        };
    }
    if (name == "road") {
        // The whole sign-in road: the account answer with one online and one offline server and
        // no character yet, character creation, the character login with the player notices
        // that follow it (the troop list names the main troop), and the main troop's entry to
        // the world map; then the map itself (RoadMapScenario).
        std::vector<std::string> lines = {
            "on 101 send 102 accountId: 1 server { id: 1 name: \"Local\" online: true } "
            "server { id: 2 name: \"Closed\" online: false }",
            "on 103 send 104 character { id: 10002 sid: {sid} lastLoginTs: 1 }",
            "on 105 send 106 pid: {pid} sid: {sid}",
            "on 105 send 3010 mainCityId: 1 level: 1 playerName: \"Local player\"",
            "on 105 send 3004 data { key: 1 value: 0 }",
            "on 105 send 1310 mainTroopId: 20001",
            "on 105 send 5003 troopId: 20001 mapType: worldMap x: 1024 z: 1024 remainHangOutTime: 600000",
        };
        const auto map = RoadMapScenario();
        lines.insert(lines.end(), map.begin(), map.end());
        return lines;
    }
    if (name == "stores") {
        // The sign-in road with the feature stores' notices after the character login (arena
        // progress and main city, guide stage, claimed arena rewards, visited, airdrop and owned
        // cities, chapter and delegation tasks, an NPC's offer, the main troop's city entry) and
        // answers to the stores' requests: arena and chapter rewards, delegation accept, hand-in
        // and trace, item sale.
        const std::string running = "runningTasks { receiveNpcTroopId: -3 npcTaskId: 21 }";
        return {
            "on 101 send 102 accountId: 1 server { id: 1 name: \"Local\" online: true } "
            "server { id: 2 name: \"Closed\" online: false }",
            "on 103 send 104 character { id: 10002 sid: {sid} lastLoginTs: 1 }",
            "on 105 send 106 pid: {pid} sid: {sid}",
            "on 105 send 3010 mainCityId: 1001 level: 1 playerName: \"Local player\" arenaLevel: 2 arenaStage: 1",
            "on 105 send 3004 data { key: 1 value: 1 }",
            "on 105 send 1715 arenaCfgIds: 100101",
            "on 105 send 5014 citys: 1001 citys: 1002",
            "on 105 send 5036 citys: 2002",
            "on 105 send 5040 cityOwners { cityCfgId: 1001 kingdomId: 101 } cityOwners { cityCfgId: 2002 kingdomId: 101 }",
            "on 105 send 2301 runTasks { key: 10102 value: 1 } finishTasks { key: 10101 value: true } "
            "delegationTasks { " + running + " }",
            "on 105 send 5008 spriteId: -7 taskId: 22 targetName: \"npc_name_7\"",
            "on 105 send 1310 mainTroopId: 20001",
            "on 105 send 1706 troopId: 20001 cityId: 1001",
            "on 105 send 5003 troopId: 20001 mapType: worldMap x: 1024 z: 1024 remainHangOutTime: 600000",
            "on 1716 send 1717 code: 0 arenaCfgIds: 100101 arenaCfgIds: {arenaCfgId} arenaCfgId: {arenaCfgId}",
            "on 2302 send 2303 code: 0 taskCfgId: {taskCfgId}",
            "on 2305 send 2306 code: 0 delegationTasks { " + running +
                " runningTasks { receiveNpcTroopId: {npcSpriteId} npcTaskId: 22 targetTroopId: 30001 } }",
            "on 2307 send 2308 code: 0 npcTaskId: {npcTaskId} delegationTasks { " + running +
                " finishTasks { receiveNpcTroopId: -7 npcTaskId: {npcTaskId} } }",
            "on 2309 send 2310 code: 0 dialog: true taskInfo { receiveNpcTroopId: -7 npcTaskId: {npcTaskId} "
            "targetTroopId: 30001 targetName: \"npc_name_7\" targetPosX: 800 targetPosZ: 900 } "
            "delegationTasks { " + running + " }",
            "on 1740 send 1741 code: 0 cityCfgId: {cityCfgId} itemUid: {itemUid} addCoin: 10 itemCfgId: 1001001 "
            "itemEquipQuality: -1",
        };
    }
    if (name == "social") {
        // The sign-in road, then the mailbox and the chat: one mail in each group (the personal
        // group's newest unread, with items; an older finished one), two world lines; the mail,
        // family and chat requests answered. The answers are fixed: a read or claim gives back
        // the personal mail 1, a delete removes mails 1 and 2, a level claim gives level 2. A
        // family gain is pushed from the control channel ("send 3010 level: 3 exp: 450 ...").
        auto lines = Scenario("road");
        lines[3] = "on 105 send 3010 mainCityId: 1 level: 3 exp: 400 haveReceiveLevel: 1 playerName: \"Local player\"";
        const std::vector<std::string> social = {
            "on 105 send 2503 emailInfos { id: 1 templateId: 1000101 receiveTime: 5000 items { itemCfgId: 1 count: 100 } "
            "attachCanGet: true } emailInfos { id: 2 templateId: 1000101 receiveTime: 1000 read: true } "
            "emailInfos { id: 3 templateId: 1010005 receiveTime: 4000 } emailInfos { id: 4 templateId: 1000001 receiveTime: 3000 } "
            "emailInfos { id: 5 templateId: 1030001 receiveTime: 2000 }",
            "on 105 send 2404 chatInfos { channel: 0 senderRid: 7 senderName: \"Scout\" msg: \"Welcome\" } "
            "chatInfos { channel: 0 senderRid: 8 senderName: \"Guard\" msg: \"Hold the gate\" }",
            "on 2504 send 2505 attachGet: {attachGet} emailInfo { id: 1 templateId: 1000101 receiveTime: 5000 read: true "
            "attachGet: {attachGet} items { itemCfgId: 1 count: 100 } attachCanGet: true }",
            "on 2506 send 2507 ids: 1 ids: 2",
            "on 2508 send 2509 mailInfos { id: 1 templateId: 1000101 receiveTime: 5000 read: true attachGet: true "
            "items { itemCfgId: 1 count: 100 } }",
            "on 3011 send 3012",
            "on 3013 send 3014 haveReceiveLevel: 2 items { cfgId: 1 count: 20 }",
            "on 2401 send 2403 chatInfo { channel: {channel} msg: \"{msg}\" senderRid: 10002 senderName: \"Local player\" }",
        };
        lines.insert(lines.end(), social.begin(), social.end());
        return lines;
    }
    if (name == "market") return ScenarioMarket();
    if (name == "kingdom") return KingdomScenario();
    if (name == "hud") return HudScenario();
    if (name == "arena") return ScenarioArena();
    if (name == "npc") return NpcScenario();
    if (name == "hudunlock") return HudUnlockScenario();
    if (name == "tour") return ScenarioTour();
    if (name == "defeat") return ScenarioDefeat();
    if (name == "refused") return ScenarioRefused();
    if (name == "signin_refused") return ScenarioSignInRefused();
    if (name == "settings") return ScenarioSettings();
    if (name == "arena_guide") return ScenarioArenaGuide();
    if (name == "guide_steps") return ScenarioGuideSteps();
    if (name == "late_troop") return ScenarioLateTroop();
    return {"ERROR unknown scenario " + name};
}

FakeGameServer::FakeGameServer(std::ostream& out, bool control) : out_(out), control_(control) {}

FakeGameServer::~FakeGameServer() {
    CloseClient();
    ClosePlugs();
    if (listenFd_ >= 0) ::close(listenFd_);
    if (keeperFd_ >= 0) ::close(keeperFd_);
}

void FakeGameServer::Print(const std::string& line) {
    out_ << line << '\n';
    out_.flush();
}

namespace {
// The longest wait of a "later" command, and how many may wait at once (a client's requests add them).
constexpr long long kMaxLaterMs = 600000;
constexpr std::size_t kMaxLater = 10000;
// The bytes a delay may hold each way: past them the client is read no further until some have
// come (its writes back up), and a server that writes more drops the connection.
constexpr std::size_t kMaxInFlight = 64u << 20;
constexpr std::size_t kMaxOutFlight = 256u << 20;

long long NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace

bool FakeGameServer::Listen(int port) {
    if (listenFd_ >= 0) ::close(listenFd_);
    listenFd_ = OpenListener(port, 8);
    if (listenFd_ < 0) return false;
    sockaddr_in addr{};
    socklen_t len = sizeof addr;
    ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    return true;
}

int FakeGameServer::OpenListener(int port, int backlog) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    // Shared with the refusals' keeper, which holds the port while nothing listens (a port
    // picked by the kernel is never shared this way).
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEPORT, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, backlog) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

void FakeGameServer::BeginRefusals(long long count, long long admit) {
    if (gate_ != Gate::Open) {
        Error("refusals are under way already");
        return;
    }
    keeperFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int one = 1;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<std::uint16_t>(port_));
    if (keeperFd_ < 0 || ::setsockopt(keeperFd_, SOL_SOCKET, SO_REUSEPORT, &one, sizeof one) != 0 ||
        ::bind(keeperFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        Error(std::string("cannot hold the port for refusals: ") + std::strerror(errno));
        if (keeperFd_ >= 0) ::close(keeperFd_);
        keeperFd_ = -1;
        return;
    }
    refuseLeft_ = count;
    if (!Hold(admit)) OpenGate();
}

// A listening socket whose accept queue is full drops a SYN, and the connecting side sends it
// again a second later: the attempt waits, in the socket table, for this server to decide.
bool FakeGameServer::Hold(long long admit) {
    holdBacklog_ = static_cast<int>(std::max(admit, 1LL));
    const long long plugs = holdBacklog_ + 1 - admit;  // a queue of backlog + 1 is full
    if (listenFd_ < 0) listenFd_ = OpenListener(port_, holdBacklog_);
    if (listenFd_ < 0 || ::listen(listenFd_, holdBacklog_) != 0) {
        Error(std::string("cannot listen to hold connections: ") + std::strerror(errno));
        return false;
    }
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<std::uint16_t>(port_));
    for (long long i = 0; i < plugs; ++i) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
            Error(std::string("cannot fill the accept queue: ") + std::strerror(errno));
            if (fd >= 0) ::close(fd);
            return false;
        }
        plugs_.push_back(fd);
    }
    // The kernel queues a connection once its handshake is over, which a busy machine may
    // leave to a later moment than the connect's return.
    for (int look = 0;; ++look) {
        std::vector<TcpSocket> table;
        std::string why;
        if (!ReadTcpTable(1u << kTcpListen, table, why)) {
            Error("cannot watch connection attempts: " + why);
            return false;
        }
        const bool queued = std::any_of(table.begin(), table.end(), [this, plugs](const TcpSocket& s) {
            return s.sourcePort == port_ && s.sourceAddress == INADDR_LOOPBACK && s.acceptQueue >= static_cast<std::uint32_t>(plugs);
        });
        if (queued) break;
        if (look >= 2000) {
            Error("the accept queue does not fill");
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    waiting_.clear();
    gate_ = Gate::Holding;
    gateSince_ = NowMs();
    return true;
}

void FakeGameServer::ClosePlugs() {
    for (int fd : plugs_) ::close(fd);
    plugs_.clear();
}

void FakeGameServer::OpenGate() {
    // The held connections (the plugs and any admitted one) go with the holding listener.
    if ((gate_ == Gate::Holding || !plugs_.empty()) && listenFd_ >= 0) {
        ::close(listenFd_);
        listenFd_ = -1;
    }
    ClosePlugs();
    if (listenFd_ < 0) listenFd_ = OpenListener(port_, 8);
    if (listenFd_ < 0) Error("cannot listen again on port " + std::to_string(port_));
    if (keeperFd_ >= 0) ::close(keeperFd_);
    keeperFd_ = -1;
    refuseLeft_ = 0;
    gate_ = Gate::Open;
}

void FakeGameServer::WatchGate() {
    std::vector<TcpSocket> table;
    std::string why;
    if (!ReadTcpTable((1u << kTcpSynSent) | (1u << kTcpListen), table, why)) {
        Error("cannot watch connection attempts: " + why);
        OpenGate();
        return;
    }
    std::vector<int> waiting;
    bool full = false;
    for (const auto& s : table) {
        if (s.state == kTcpSynSent && s.destinationAddress == INADDR_LOOPBACK && s.destinationPort == port_) waiting.push_back(s.sourcePort);
        if (s.state == kTcpListen && s.sourceAddress == INADDR_LOOPBACK && s.sourcePort == port_ &&
            s.acceptQueue > static_cast<std::uint32_t>(holdBacklog_)) {
            full = true;
        }
    }
    if (gate_ == Gate::Holding) {
        // An attempt held: waiting at two looks in a row with the queue full, which a handshake
        // still under way never is. Nothing listens when its SYN comes again, so it is refused.
        for (int port : waiting) {
            if (!full || std::find(waiting_.begin(), waiting_.end(), port) == waiting_.end()) continue;
            heldPort_ = port;
            ::close(listenFd_);
            listenFd_ = -1;
            ClosePlugs();
            gate_ = Gate::Refusing;
            gateSince_ = NowMs();
            break;
        }
        waiting_ = std::move(waiting);
        return;
    }
    if (std::find(waiting.begin(), waiting.end(), heldPort_) != waiting.end()) {
        // The resend comes a second after the SYN, or three if this server looked late: far
        // within this limit, which only keeps a stuck attempt from holding the gate for good.
        if (NowMs() - gateSince_ > 30000) {
            Error("a refused connection attempt is still waiting after 30 s");
            OpenGate();
        }
        return;
    }
    // Reported once the gate is ready for the next attempt, so that a driver may make it then.
    ++refused_;
    if (--refuseLeft_ <= 0 || !Hold(0)) OpenGate();
    Print("REFUSED " + std::to_string(refused_));
}

int FakeGameServer::Run() {
    Print("LISTENING " + std::to_string(port_));
    while (!quit_) {
        RunPending();
        const int due = RunDue();
        const int delayedDue = RunDelayed();
        if (quit_) break;
        pollfd fds[3];
        nfds_t n = 0;
        // While refusals last the listener is left alone: what waits in its queue stays there.
        fds[n++] = {gate_ == Gate::Open ? listenFd_ : -1, POLLIN, 0};
        // A client whose hang-up is on its way, or whose chunks on their way are too many, is read
        // no further until they have come.
        const bool readable = clientFd_ >= 0 && !clientEnded_ && fromClientBytes_ < kMaxInFlight;
        const nfds_t clientAt = readable ? n : 99;
        // A stalled server reads nothing but still notices the client hanging up.
        if (readable) fds[n++] = {clientFd_, static_cast<short>(stalled_ ? POLLRDHUP : POLLIN), 0};
        const nfds_t controlAt = control_ ? n : 99;
        if (control_) fds[n++] = {STDIN_FILENO, POLLIN, 0};
        // A held attempt waits a second for its resend; a refused one is looked after closely,
        // so that the next attempt finds the server listening.
        int timeout = gate_ == Gate::Holding ? 10 : gate_ == Gate::Refusing ? 1 : -1;
        if (due >= 0 && (timeout < 0 || due < timeout)) timeout = due;
        if (delayedDue >= 0 && (timeout < 0 || delayedDue < timeout)) timeout = delayedDue;
        if (::poll(fds, n, timeout) < 0) {
            if (errno == EINTR) continue;
            return 1;
        }
        if (fds[0].fd >= 0 && (fds[0].revents & POLLIN)) Accept();
        if (clientAt < n && fds[clientAt].revents != 0) {
            if (stalled_) {
                CloseClient();
            } else {
                ReadClient();
            }
        }
        if (controlAt < n && fds[controlAt].revents != 0) ReadControl();
        if (gate_ != Gate::Open) WatchGate();
    }
    return 0;
}

void FakeGameServer::RunPending() {
    while (!pending_.empty() && !quit_) {
        const std::string line = pending_.front();
        if (Execute(line, nullptr) == Step::Wait) return;
        pending_.pop_front();
    }
}

int FakeGameServer::RunDue() {
    while (!later_.empty() && !quit_) {
        const long long wait = later_.front().due - NowMs();
        if (wait > 0) return static_cast<int>(std::min<long long>(wait, kMaxLaterMs));
        Later entry = std::move(later_.front());
        later_.erase(later_.begin());
        trigger_ = entry.trigger;
        Execute(entry.command, entry.request.get());
    }
    return -1;
}

void FakeGameServer::Accept() {
    const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) return;
    if (clientFd_ >= 0) CloseClient();
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    clientFd_ = fd;
    reader_ = FrameReader{};
    Print("CONNECTED");
    const long long count = ++connections_;
    for (std::size_t i = 0; i < connectRules_.size() && clientFd_ >= 0; ++i) {
        const std::string command = connectRules_[i];  // a rule may change the rules
        trigger_ = count;
        Execute(command, nullptr);
    }
}

void FakeGameServer::CloseClient() {
    // What was on its way to or from this connection goes with it.
    fromClient_.clear();
    toClient_.clear();
    fromClientBytes_ = toClientBytes_ = 0;
    clientEnded_ = false;
    if (clientFd_ < 0) return;
    ::close(clientFd_);
    clientFd_ = -1;
    Print("CLOSED");
}

void FakeGameServer::SetDelay(long long minMs, long long maxMs, std::uint64_t seed) {
    delayMin_ = std::clamp(minMs, 0LL, kMaxDelayMs);
    delayMax_ = std::clamp(maxMs, delayMin_, kMaxDelayMs);
    delayed_ = delayMax_ > 0;
    delayDraw_.seed(seed);
}

bool FakeGameServer::ParseDelay(const std::string& text, long long& minMs, long long& maxMs) {
    // Digits, with one dash between two numbers at most: no sign, no space.
    const auto dash = text.find('-');
    if (text.find_first_not_of("0123456789-") != std::string::npos ||
        (dash != std::string::npos && text.find('-', dash + 1) != std::string::npos)) {
        return false;
    }
    if (!ParseInt(text.substr(0, dash), minMs)) return false;
    maxMs = minMs;
    if (dash != std::string::npos && !ParseInt(text.substr(dash + 1), maxMs)) return false;
    return minMs <= maxMs && maxMs <= kMaxDelayMs;
}

long long FakeGameServer::DueIn(const std::deque<Chunk>& way) {
    const auto span = static_cast<std::uint64_t>(delayMax_ - delayMin_);
    const long long drawn = delayMin_ + static_cast<long long>(span == 0 ? 0 : delayDraw_() % (span + 1));
    const long long due = NowMs() + drawn;
    // A shorter draw never overtakes the chunk before it: the stream keeps its order.
    return way.empty() ? due : std::max(due, way.back().due);
}

int FakeGameServer::RunDelayed() {
    for (;;) {
        const long long now = NowMs();
        const bool outDue = !toClient_.empty() && toClient_.front().due <= now;
        const bool inDue = !fromClient_.empty() && fromClient_.front().due <= now;
        if (quit_ || (!outDue && !inDue)) break;
        // The earlier of the two first: a write made before a read came stays before its answer.
        const bool out = outDue && (!inDue || toClient_.front().due <= fromClient_.front().due);
        auto& way = out ? toClient_ : fromClient_;
        Chunk chunk = std::move(way.front());
        way.pop_front();
        (out ? toClientBytes_ : fromClientBytes_) -= chunk.bytes.size();
        if (chunk.end) {
            CloseClient();
        } else if (out) {
            Send(chunk.bytes);
        } else {
            Deliver(chunk.bytes);
        }
    }
    long long next = -1;
    for (const auto* way : {&toClient_, &fromClient_}) {
        if (way->empty()) continue;
        const long long wait = std::max(0LL, way->front().due - NowMs());
        if (next < 0 || wait < next) next = wait;
    }
    return static_cast<int>(std::min(next, kMaxDelayMs));
}

void FakeGameServer::ReadControl() {
    char buf[65536];
    const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
    if (n <= 0) {  // the driver has gone
        quit_ = true;
        return;
    }
    controlBuffer_.append(buf, static_cast<std::size_t>(n));
    std::size_t eol;
    while ((eol = controlBuffer_.find('\n')) != std::string::npos) {
        std::string line = controlBuffer_.substr(0, eol);
        controlBuffer_.erase(0, eol + 1);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        pending_.push_back(std::move(line));
    }
}

void FakeGameServer::ReadClient() {
    char buf[65536];
    const ssize_t n = ::recv(clientFd_, buf, sizeof buf, 0);
    if (n <= 0) {
        if (!delayed_) {
            CloseClient();
            return;
        }
        // The hang-up comes after what the client sent before it.
        clientEnded_ = true;
        const long long due = DueIn(fromClient_);
        fromClient_.push_back({due, {}, true});
        return;
    }
    if (delayed_) {
        const long long due = DueIn(fromClient_);
        fromClient_.push_back({due, std::string(buf, static_cast<std::size_t>(n)), false});
        fromClientBytes_ += static_cast<std::size_t>(n);
        return;
    }
    Deliver(std::string(buf, static_cast<std::size_t>(n)));
}

void FakeGameServer::Deliver(const std::string& bytes) {
    reader_.Append(bytes.data(), bytes.size());
    std::uint32_t code = 0;
    std::string payload;
    for (;;) {
        const auto status = reader_.Next(code, payload);
        if (status == FrameReader::Status::NeedMore) break;
        if (status == FrameReader::Status::Bad) {
            Error("bad frame from the client");
            CloseClient();
            return;
        }
        const auto signedCode = static_cast<std::int32_t>(code);
        auto request = msg::MsgFactory::Instance().Create(signedCode);
        if (request && request->ParseFromString(payload)) {
            Print("RECV " + std::to_string(signedCode) + " " + request->GetDescriptor()->full_name() + " " +
                  request->ShortDebugString());
        } else {
            request.reset();
            Print("RECV " + std::to_string(signedCode) + " ? " + Hex(payload));
        }
        // Only codes some rule answers are counted: a client's other codes leave no trace.
        const bool answered = std::any_of(rules_.begin(), rules_.end(), [signedCode](const Rule& r) { return r.code == signedCode; });
        const long long count = answered ? ++received_[signedCode] : 0;
        for (std::size_t i = 0; i < rules_.size(); ++i) {
            if (rules_[i].code != signedCode) continue;
            const std::string command = rules_[i].command;  // a rule may change the rules
            trigger_ = count;
            const Step step = Execute(command, request.get());
            if (clientFd_ < 0) return;
            if (step == Step::Last) break;
        }
    }
}

bool FakeGameServer::Write(const std::string& bytes) {
    if (clientFd_ < 0) {
        Error("no client");
        return false;
    }
    if (!delayed_) return Send(bytes);
    if (toClientBytes_ + bytes.size() > kMaxOutFlight) {
        Error("too many bytes on their way to the client");
        CloseClient();
        return false;
    }
    const long long due = DueIn(toClient_);
    toClient_.push_back({due, bytes, false});
    toClientBytes_ += bytes.size();
    return true;
}

void FakeGameServer::Close() {
    if (!delayed_ || clientFd_ < 0) {
        CloseClient();
        return;
    }
    const long long due = DueIn(toClient_);
    toClient_.push_back({due, {}, true});
}

bool FakeGameServer::Send(const std::string& bytes) {
    if (clientFd_ < 0) return false;
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::send(clientFd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR) continue;
            Error(std::string("write failed: ") + std::strerror(errno));
            CloseClient();
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool FakeGameServer::BuildPayload(std::int32_t code, const std::string& text, std::string& payload) {
    auto m = msg::MsgFactory::Instance().Create(code);
    if (!m) {
        Error("no message type for code " + std::to_string(code));
        return false;
    }
    if (!google::protobuf::TextFormat::ParseFromString(text, m.get())) {
        Error("bad text for " + m->GetDescriptor()->full_name() + ": " + text);
        return false;
    }
    payload = m->SerializeAsString();
    return true;
}

bool FakeGameServer::BuildSprite(long long id, std::int32_t type, float x, float z, const std::string& infoText,
                                 std::string& payload) {
    msg::map::SpriteNtf ntf;
    ntf.set_id(id);
    ntf.set_type(static_cast<msg::enums::SpriteType>(type));
    ntf.set_posx(x);
    ntf.set_posz(z);
    if (auto info = SpriteInfoOf(type)) {
        if (!google::protobuf::TextFormat::ParseFromString(infoText, info.get())) {
            Error("bad text for " + info->GetDescriptor()->full_name() + ": " + infoText);
            return false;
        }
        ntf.set_typeinfo(info->SerializeAsString());
    } else if (!infoText.empty()) {
        // Another type carries its info as it stands (hex), so a test can send bytes that do not parse.
        std::string bytes;
        if (!ParseHex(infoText, bytes)) {
            Error("type " + std::to_string(type) + " takes its info as hex");
            return false;
        }
        ntf.set_typeinfo(bytes);
    }
    payload = ntf.SerializeAsString();
    return true;
}

FakeGameServer::Step FakeGameServer::Execute(const std::string& line, const google::protobuf::Message* request) {
    std::string rest = line;
    const std::string command = NextWord(rest);
    long long a = 0;
    long long b = 0;
    std::string payload;
    if (command.empty() || command[0] == '#') return Step::Done;
    if (command == "on") {
        const std::string what = NextWord(rest);
        if (what == "connect" && !rest.empty()) {
            connectRules_.push_back(rest);
        } else if (!ParseInt(what, a) || rest.empty()) {
            Error("usage: on <code>|connect <command>");
        } else {
            rules_.push_back({static_cast<std::int32_t>(a), rest});
        }
    } else if (command == "clear_rules") {
        rules_.clear();
        connectRules_.clear();
    } else if (command == "send") {
        if (!ParseInt(NextWord(rest), a)) {
            Error("usage: send <code> [<text>]");
        } else if (BuildPayload(static_cast<std::int32_t>(a), Substitute(rest, request), payload)) {
            Write(EncodeFrame(static_cast<std::uint32_t>(a), payload));
        }
    } else if (command == "sendraw") {
        if (!ParseInt(NextWord(rest), a) || !ParseHex(rest, payload)) {
            Error("usage: sendraw <code> <hex>");
        } else {
            Write(EncodeFrame(static_cast<std::uint32_t>(a), payload));
        }
    } else if (command == "raw") {
        if (!ParseHex(rest, payload)) {
            Error("usage: raw <hex>");
        } else {
            Write(payload);
        }
    } else if (command == "burst") {
        if (!ParseInt(NextWord(rest), a) || a < 0 || !ParseInt(NextWord(rest), b)) {
            Error("usage: burst <count> <code> [<text>]");
        } else if (BuildPayload(static_cast<std::int32_t>(b), Substitute(rest, request), payload)) {
            const std::string frame = EncodeFrame(static_cast<std::uint32_t>(b), payload);
            std::string all;
            all.reserve(frame.size() * static_cast<std::size_t>(a));
            for (long long i = 0; i < a; ++i) all += frame;
            Write(all);
        }
    } else if (command == "split") {
        if (!ParseInt(NextWord(rest), a) || a < 1 || !ParseInt(NextWord(rest), b)) {
            Error("usage: split <size> <code> [<text>]");
        } else if (BuildPayload(static_cast<std::int32_t>(b), Substitute(rest, request), payload)) {
            const std::string frame = EncodeFrame(static_cast<std::uint32_t>(b), payload);
            for (std::size_t at = 0; at < frame.size(); at += static_cast<std::size_t>(a)) {
                if (at > 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
                if (!Write(frame.substr(at, static_cast<std::size_t>(a)))) break;
            }
        }
    } else if (command == "big") {
        long long count = 0;
        if (!ParseInt(NextWord(rest), a) || !ParseInt(NextWord(rest), b) || b < 1 || b > 536870911 ||
            !ParseInt(NextWord(rest), count) || count < 0 || count > (64LL << 20)) {
            Error("usage: big <code> <field> <count>");
        } else {
            PutVarint(payload, (static_cast<std::uint64_t>(b) << 3) | 2);
            PutVarint(payload, static_cast<std::uint64_t>(count));
            payload.append(static_cast<std::size_t>(count), 'x');
            Write(EncodeFrame(static_cast<std::uint32_t>(a), payload));
        }
    } else if (command == "sprite") {
        long long type = 0;
        std::string typeWord;
        float x = 0.0f;
        float z = 0.0f;
        if (!ParseInt(NextWord(rest), a) || !ParseSpriteType(typeWord = NextWord(rest), type) ||
            !ParseFloat(NextWord(rest), x) || !ParseFloat(NextWord(rest), z)) {
            Error("usage: sprite <id> <type> <x> <z> [<type info text>]");
        } else if (BuildSprite(a, static_cast<std::int32_t>(type), x, z, Substitute(rest, request), payload)) {
            Write(EncodeFrame(5001, payload));
        }
    } else if (command == "if") {
        // A rule's condition on the request: "on 5031 if stop true send ..." runs only on stops.
        const std::string field = NextWord(rest);
        const std::string want = NextWord(rest);
        std::string have;
        if (field.empty() || want.empty() || rest.empty()) {
            Error("usage: if <field> <value> <command>");
        } else if (request != nullptr && FieldText(*request, field, have) && have == want) {
            return Execute(rest, request);
        }
    } else if (command == "ifword") {
        // "on 3002 ifword params 1 mapnotices send ..." runs on a GM line whose second word is that.
        const std::string field = NextWord(rest);
        const std::string index = NextWord(rest);
        const std::string want = NextWord(rest);
        std::string have;
        if (field.empty() || !ParseInt(index, a) || a < 0 || want.empty() || rest.empty()) {
            Error("usage: ifword <field> <index> <value> <command>");
        } else if (request != nullptr && FieldText(*request, field, have)) {
            std::string word;
            long long i = 0;
            for (; i <= a && !have.empty(); ++i) word = NextWord(have);
            if (i <= a) word.clear();  // fewer words than that
            if (word == want) return Execute(rest, request);
        }
    } else if (command == "nth" || command == "unless_nth") {
        if (!ParseInt(NextWord(rest), a) || a < 1 || rest.empty()) {
            Error("usage: " + command + " <n> <command>");
        } else if ((trigger_ == a) == (command == "nth")) {
            return Execute(rest, request);
        }
    } else if (command == "refuse") {
        const bool counted = ParseInt(NextWord(rest), a);
        const std::string after = NextWord(rest);
        if (!counted || a < 1 || a > 100 || (!after.empty() && (after != "after" || !ParseInt(NextWord(rest), b) || b < 0 || b > 8)) ||
            !rest.empty()) {
            Error("usage: refuse <n> [after <k>]");
        } else {
            BeginRefusals(a, b);
        }
    } else if (command == "last") {
        // A rule that answers in place of the later ones: "on 1738 if buyIndex 2 last send ...".
        if (rest.empty()) {
            Error("usage: last <command>");
        } else {
            Execute(rest, request);
            return Step::Last;
        }
    } else if (command == "close") {
        Close();
    } else if (command == "stall") {
        stalled_ = true;
    } else if (command == "resume") {
        stalled_ = false;
    } else if (command == "wait_client") {
        if (clientFd_ < 0) return Step::Wait;
    } else if (command == "sleep") {
        if (ParseInt(NextWord(rest), a) && a > 0) std::this_thread::sleep_for(std::chrono::milliseconds(a));
    } else if (command == "later") {
        // "on 1311 later 2000 send 1312 ...": an answer that comes late while the others do not.
        if (!ParseInt(NextWord(rest), a) || a < 0 || a > kMaxLaterMs || rest.empty()) {
            Error("usage: later <ms> <command>");
        } else if (later_.size() >= kMaxLater) {
            Error("too many later commands waiting");
        } else {
            std::shared_ptr<google::protobuf::Message> copy;
            if (request != nullptr) {
                copy.reset(request->New());
                copy->CopyFrom(*request);
            }
            Later entry{NowMs() + a, rest, std::move(copy), trigger_};
            // Those due at the same time run in the order they were given.
            const auto at = std::upper_bound(later_.begin(), later_.end(), entry.due,
                                             [](long long due, const Later& l) { return due < l.due; });
            later_.insert(at, std::move(entry));
        }
    } else if (command == "echo") {
        Print("OK " + rest);
    } else if (command == "quit") {
        quit_ = true;
    } else if (command == "ERROR") {
        Print(line);
    } else {
        Error("unknown command: " + line);
    }
    return Step::Done;
}

}  // namespace fakeserver
