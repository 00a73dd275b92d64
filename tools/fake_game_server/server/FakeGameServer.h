#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "tools/fake_game_server/server/Framing.h"

namespace google::protobuf {
class Message;
}

namespace fakeserver {

// A loopback game server for tests and the local realm. It runs command lines, from a built-in
// scenario, a script file or the control channel (stdin), one after the other:
//
//   on <code> <command>          run <command> whenever the client sends a frame of <code>;
//                                "{field}" in it is replaced by that field of the request
//                                ("{outer.inner}": a field of one of its message fields)
//   on connect <command>         run <command> as soon as a client is accepted, before anything
//                                else runs ("on connect close" closes every connection at once)
//   clear_rules                  forget every "on" rule
//   send <code> [<text>]         one frame: the code's message in protobuf text format
//   sendraw <code> <hex>         one frame with a payload given as hex (need not parse)
//   raw <hex>                    bytes written as they stand (broken or partial frames)
//   burst <count> <code> [<text>] <count> copies of a frame in one write
//   split <size> <code> [<text>] one frame written in pieces of <size> bytes, with pauses
//   big <code> <field> <count>   a frame whose payload is text field <field> of <count> bytes
//   sprite <id> <type> <x> <z> [<info>]  a SpriteNtf (5001); <type> a SpriteType name or number,
//                                <info> the type's info message in text format (hex for other types)
//   if <field> <value> <command> run <command> only when the request's field reads <value>
//                                (<field> named as in "{field}")
//   ifword <field> <n> <value> <command>  the same when word <n> (from 0, split at spaces) of the
//                                field reads <value>
//   nth <n> <command>            run <command> only for the n-th frame of the rule's code (counted
//                                from 1 since the server started; in an "on connect" rule, the
//                                n-th connection), so that one answer in a row can differ
//   unless_nth <n> <command>     run <command> for every other one
//   refuse <n> [after <k>]       refuse the next <n> connection attempts, after letting <k> more
//                                (a ping's) complete their handshake unanswered; then answer
//                                again. A count, whatever the clock: the full accept queue holds
//                                each attempt until its SYN is sent again, the server sees it
//                                waiting, stops listening for that resend, and listens again
//                                once the attempt is gone (then printing "REFUSED <count>")
//   last <command>               run <command>, and no later rule for the same frame
//   close                        close the client connection
//   stall                        stop reading from clients (their writes back up) until resume;
//                                a client that hangs up meanwhile is closed
//   resume                       read from clients again
//   wait_client                  hold the following lines until a client is connected
//   sleep <ms>                   pause the following lines
//   later <ms> <command>         run <command> <ms> from now (on the request that triggered it), while
//                                the server goes on reading and answering meanwhile
//   echo <text>                  print "OK <text>" (lets a driver know earlier lines ran)
//   quit                         stop the server
//
// It prints, one a line: "LISTENING <port>", "CONNECTED", "RECV <code> <type> <text>" for each
// frame from the client, "CLOSED", "REFUSED <count>", "OK <text>" and "ERROR <what>". A new
// client replaces the connected one.
//
// With a delay (SetDelay) the server stands that far away: every chunk of its stream is held that
// long each way, a chunk read from the client handed to the rules (and printed as RECV) only then,
// and every write (a close too) sent only then, each direction in its order. The event loop's
// timeout holds the chunks, so commands, control lines and "later" go on meanwhile.
class FakeGameServer {
public:
    FakeGameServer(std::ostream& out, bool control);
    ~FakeGameServer();

    // Listens on 127.0.0.1:<port> (0 picks a free port).
    bool Listen(int port);
    int Port() const { return port_; }
    void Enqueue(const std::string& line) { pending_.push_back(line); }
    // The delay of each chunk, drawn from [minMs, maxMs] (one value: a fixed delay) by a generator
    // seeded with `seed`, so that a run draws the same delays again. Before Run.
    void SetDelay(long long minMs, long long maxMs, std::uint64_t seed);
    // Reads a delay as "N" or "MIN-MAX" in milliseconds, each 0 to kMaxDelayMs, MIN not above MAX.
    static bool ParseDelay(const std::string& text, long long& minMs, long long& maxMs);
    static constexpr long long kMaxDelayMs = 600000;
    // Runs until "quit" (or, with the control channel, until it closes).
    int Run();

    // The lines of a built-in scenario; empty for an unknown name.
    static std::vector<std::string> Scenario(const std::string& name);

private:
    enum class Step { Done, Wait, Last };

    void RunPending();
    // Runs the "later" commands that are due; the milliseconds to the next one, -1 for none.
    int RunDue();
    Step Execute(const std::string& line, const google::protobuf::Message* request);
    void Accept();
    // The refusals of "refuse": while they last the gate holds (listens with a full accept
    // queue, so that a connect waits for the resend of its SYN) or refuses (nothing listens;
    // a keeper socket holds the port).
    enum class Gate { Open, Holding, Refusing };
    void BeginRefusals(long long count, long long admit);
    bool Hold(long long admit);
    void WatchGate();
    void OpenGate();
    void ClosePlugs();
    int OpenListener(int port, int backlog);
    void ReadClient();
    // The rules run on the frames of bytes from the client, once they have come the delay's way.
    void Deliver(const std::string& bytes);
    void ReadControl();
    void CloseClient();
    bool Write(const std::string& bytes);
    bool Send(const std::string& bytes);
    // Closes at once without a delay; with one, once the writes before it have gone.
    void Close();
    // Hands on the chunks that are due each way; the milliseconds to the next one, -1 for none.
    int RunDelayed();
    bool BuildPayload(std::int32_t code, const std::string& text, std::string& payload);
    bool BuildSprite(long long id, std::int32_t type, float x, float z, const std::string& infoText,
                     std::string& payload);
    void Print(const std::string& line);
    void Error(const std::string& what) { Print("ERROR " + what); }

    struct Rule {
        std::int32_t code;
        std::string command;
    };
    struct Later {
        long long due = 0;  // steady-clock milliseconds
        std::string command;
        std::shared_ptr<const google::protobuf::Message> request;  // a copy: the frame is gone by then
        long long trigger = 0;
    };

    std::ostream& out_;
    bool control_;
    int listenFd_ = -1;
    int clientFd_ = -1;
    int port_ = 0;
    bool quit_ = false;
    std::deque<std::string> pending_;
    std::vector<Rule> rules_;
    std::vector<std::string> connectRules_;
    std::vector<Later> later_;  // in the order they fall due
    std::map<std::int32_t, long long> received_;  // frames received so far, by code
    long long connections_ = 0;
    long long trigger_ = 0;  // the count of the frame or connection the running rule answers
    Gate gate_ = Gate::Open;
    long long refuseLeft_ = 0;
    long long refused_ = 0;           // refusals so far
    int holdBacklog_ = 0;             // the holding listener's backlog: its queue is full past it
    std::vector<int> plugs_;          // this server's own connections that fill the queue
    int keeperFd_ = -1;               // bound to the port, never listening
    std::vector<int> waiting_;        // source ports of the attempts seen waiting at the last look
    int heldPort_ = 0;                // the attempt being refused
    long long gateSince_ = 0;         // steady-clock milliseconds of the gate's last change
    bool stalled_ = false;
    // The chunks on their way, each direction in its order (due times never fall); an empty
    // chunk with `end` set is the hang-up of its side. The client's side is read no further
    // while kMaxInFlight bytes of it wait, nor past its hang-up.
    struct Chunk {
        long long due = 0;
        std::string bytes;
        bool end = false;
    };
    bool delayed_ = false;
    long long delayMin_ = 0, delayMax_ = 0;
    std::mt19937_64 delayDraw_;
    std::deque<Chunk> fromClient_, toClient_;
    std::size_t fromClientBytes_ = 0, toClientBytes_ = 0;
    bool clientEnded_ = false;
    long long DueIn(const std::deque<Chunk>& way);
    FrameReader reader_;
    std::string controlBuffer_;
};

}  // namespace fakeserver
