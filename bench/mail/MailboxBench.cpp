// The mailbox filing a pull of N mails that it already holds, listed by the server in another order
// (the world map pulls the whole mailbox on every entry), against the same records put into an
// ordered map under their ids one by one. Both keep the place of every held mail; the ratio should
// stay flat as N grows.
#include <benchmark/benchmark.h>

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_set>
#include <vector>

#include <tsl/ordered_map.h>

#include "app/tables/MemoryTableSource.h"
#include "app/tables/TableManager.h"
#include "bench/support/Ratio.h"
#include "bench/support/RunBenchmarks.h"
#include "features/mail/MailManager.h"
#include "platform/runtime/StateRegistry.h"
#include "protocol/email.pb.h"
#include "tables/system/Mail.pb.h"

namespace {

using Tables = app::MemoryTableSource;

// N mails over the four groups, in the order a second pull lists them (a stride through the first).
std::shared_ptr<msg::email::PullEmailAck> Pull(std::int64_t n, bool reordered) {
    auto pull = std::make_shared<msg::email::PullEmailAck>();
    for (std::int64_t i = 0; i < n; ++i) {
        const std::int64_t id = reordered ? (i * 7919) % n : i;
        auto* mail = pull->add_emailinfos();
        mail->set_id(id + 1);
        mail->set_templateid(static_cast<std::int32_t>(1 + id % 4));
    }
    return pull;
}

void UseTables() {
    auto tables = std::make_shared<Tables>();
    ExcelToProtobuf::Table_Mail rows;
    for (std::int32_t id = 1; id <= 4; ++id) {
        (*rows.mutable_data())[id].set_id(id);
        (*rows.mutable_data())[id].set_group(id - 1);
    }
    tables->assets["Table_Mail"] = rows.SerializeAsString();
    app::TableManager::Instance().SetAssetSource(tables);
}

void BM_MailboxSecondPull(benchmark::State& state) {
    platform::StateRegistry::ResetAll();
    UseTables();
    const auto first = Pull(state.range(0), false);
    const auto second = Pull(state.range(0), true);
    auto& mailbox = features::MailManager::Instance();
    mailbox.ModifyMails(first, first->emailinfos());
    for (auto _ : state) mailbox.ModifyMails(second, second->emailinfos());
    benchmark::DoNotOptimize(mailbox.GetMailCountByType(0));
    platform::StateRegistry::ResetAll();
}

void BM_AnchorOrderedMapAssign(benchmark::State& state) {
    using Mail = std::shared_ptr<const msg::email::EmailInfo>;
    const auto first = Pull(state.range(0), false);
    const auto second = Pull(state.range(0), true);
    std::array<tsl::ordered_map<std::int64_t, Mail>, 4> groups;
    for (const auto& mail : first->emailinfos()) {
        groups[static_cast<std::size_t>(mail.templateid() - 1)].insert_or_assign(mail.id(), Mail(first, &mail));
    }
    for (auto _ : state) {
        for (const auto& mail : second->emailinfos()) {
            groups[static_cast<std::size_t>(mail.templateid() - 1)].insert_or_assign(mail.id(), Mail(second, &mail));
        }
    }
    benchmark::DoNotOptimize(groups[0].size());
}

// A delete answer naming N held mails, removed from the four groups, against the same removal done
// in one pass over a plain list of (id, mail) pairs. Both grow linearly; the ratio stays flat.
void BM_MailboxDeleteAll(benchmark::State& state) {
    platform::StateRegistry::ResetAll();
    UseTables();
    const auto mails = Pull(state.range(0), false);
    std::vector<std::int64_t> ids;
    for (const auto& mail : mails->emailinfos()) ids.push_back(mail.id());
    auto& mailbox = features::MailManager::Instance();
    for (auto _ : state) {
        state.PauseTiming();
        mailbox.ModifyMails(mails, mails->emailinfos());
        state.ResumeTiming();
        mailbox.RemoveMailList(ids);
    }
    benchmark::DoNotOptimize(mailbox.GetMailCountByType(0));
    platform::StateRegistry::ResetAll();
}

void BM_AnchorOnePassRemoval(benchmark::State& state) {
    using Mail = std::shared_ptr<const msg::email::EmailInfo>;
    const auto mails = Pull(state.range(0), false);
    std::vector<std::int64_t> ids;
    for (const auto& mail : mails->emailinfos()) ids.push_back(mail.id());
    std::vector<std::pair<std::int64_t, Mail>> list;
    for (auto _ : state) {
        state.PauseTiming();
        list.clear();
        for (const auto& mail : mails->emailinfos()) list.emplace_back(mail.id(), Mail(mails, &mail));
        state.ResumeTiming();
        const std::unordered_set<std::int64_t> gone(ids.begin(), ids.end());
        std::erase_if(list, [&gone](const auto& entry) { return gone.count(entry.first) != 0; });
    }
    benchmark::DoNotOptimize(list.size());
}

BENCHMARK(BM_MailboxSecondPull)->Arg(2000)->Arg(20000);
BENCHMARK(BM_MailboxDeleteAll)->Arg(2000)->Arg(20000);
BENCHMARK(BM_AnchorOnePassRemoval)->Arg(2000)->Arg(20000);
BENCHMARK(BM_AnchorOrderedMapAssign)->Arg(2000)->Arg(20000);

bench_support::RatioEntry r1{"BM_MailboxSecondPull/2000", "BM_AnchorOrderedMapAssign/2000", "2000 held mails pulled again"};
bench_support::RatioEntry r2{"BM_MailboxSecondPull/20000", "BM_AnchorOrderedMapAssign/20000",
                             "20000 held mails pulled again; grows with the mails as the anchor does"};
bench_support::RatioEntry r3{"BM_MailboxDeleteAll/2000", "BM_AnchorOnePassRemoval/2000", "2000 held mails deleted"};
bench_support::RatioEntry r4{"BM_MailboxDeleteAll/20000", "BM_AnchorOnePassRemoval/20000",
                             "20000 held mails deleted; flat against the 2000 ratio, as one pass is"};

}  // namespace

int main(int argc, char** argv) { return bench_support::RunBenchmarksWithRatios(argc, argv, {}); }
