/*
 * Tests the link between a notifying server and its clients. Clients are called in the order they
 * were added, and each gets the server's sender. Bulk updates nest and deliver one call at the
 * outermost EndUpdate. Destroying either side, moving a client to another server, or removing it
 * during a Notify detaches it.
 */
#include "store/UnitCode_NotifyLink.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace lintara;

namespace {

// Counts the calls its client gets and keeps the last sender; the handler captures this, so it
// updates the TListener that built it.
struct TListener {
    int Calls = 0;
    void *LastSender = nullptr;
    TNotifyLinkClient Client{[this](void *sender) {
        ++Calls;
        LastSender = sender;
    }};
};

} // namespace

TEST(NotifyLink, NotifiesClientsInRegistrationOrderWithTheSender)
{
    int owner = 0;
    TNotifyLinkServer server(&owner);
    std::vector<std::string> order;
    TNotifyLinkClient a([&](void *s) { order.push_back(s == &owner ? "a" : "a?"); });
    TNotifyLinkClient b([&](void *s) { order.push_back(s == &owner ? "b" : "b?"); });
    TNotifyLinkClient silent; // no handler: attached, but nothing to call
    server.AddClient(b);
    server.AddClient(silent);
    server.AddClient(a);
    server.Notify();
    // The silent client is passed over, and b precedes a because it was added first.
    EXPECT_EQ(order, (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(a.Server(), &server);
    EXPECT_EQ(a.Sender(), &owner);
}

TEST(NotifyLink, NestedBulkUpdatesDeliverOnceAtTheOutermostEnd)
{
    TNotifyLinkServer server(nullptr);
    TListener l;
    server.AddClient(l.Client);

    server.BeginUpdate();
    server.Notify();
    server.BeginUpdate();
    server.Notify();
    server.Notify();
    server.EndUpdate();
    // Three Notify calls over two nested levels give no call until the counts of BeginUpdate and
    // EndUpdate match.
    EXPECT_EQ(l.Calls, 0);
    server.EndUpdate();
    EXPECT_EQ(l.Calls, 1);

    // A bulk update with no Notify inside delivers nothing.
    server.BeginUpdate();
    server.BeginUpdate();
    server.EndUpdate();
    server.EndUpdate();
    EXPECT_EQ(l.Calls, 1);

    // A pending flag from an earlier update does not leak into the next one.
    server.Notify();
    EXPECT_EQ(l.Calls, 2);
}

TEST(NotifyLink, DestroyingEitherSideDetaches)
{
    auto server = std::make_unique<TNotifyLinkServer>(nullptr);
    TListener kept;
    {
        TListener gone;
        server->AddClient(gone.Client);
        server->AddClient(kept.Client);
        EXPECT_EQ(server->ClientCount(), 2);
    }
    // The destructor of gone took its client off the server.
    EXPECT_EQ(server->ClientCount(), 1);
    server->Notify();
    EXPECT_EQ(kept.Calls, 1);

    server.reset();
    // Resetting the server clears both back pointers of every client still attached.
    EXPECT_EQ(kept.Client.Server(), nullptr);
    EXPECT_EQ(kept.Client.Sender(), nullptr);
}

TEST(NotifyLink, AClientMovesBetweenServersAndMayLeaveDuringNotify)
{
    TNotifyLinkServer first(nullptr);
    TNotifyLinkServer second(nullptr);
    TListener l;
    first.AddClient(l.Client);
    second.AddClient(l.Client);
    // Adding a client to second takes it off first, so only second's Notify reaches it.
    EXPECT_EQ(first.ClientCount(), 0);
    first.Notify();
    second.Notify();
    EXPECT_EQ(l.Calls, 1);

    // A handler that detaches a later client: that client is not called.
    TNotifyLinkServer third(nullptr);
    TListener later;
    TNotifyLinkClient remover([&](void *) { third.RemoveClient(later.Client); });
    third.AddClient(remover);
    third.AddClient(later.Client);
    // The remover runs first and detaches later before the loop reaches it.
    third.Notify();
    EXPECT_EQ(later.Calls, 0);
    EXPECT_EQ(later.Client.Server(), nullptr);
}
