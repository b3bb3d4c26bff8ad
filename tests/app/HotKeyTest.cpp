/*
 * Drives hot keys through a fake grabber that refuses chosen key symbols and remembers the ids it
 * granted. A press enters either through handle() or through the grabber's signal, and the action
 * runs only once the event loop turns. The tests therefore call processEvents() between a press
 * and the check of its effect.
 */
#include "app/HotKey.h"

#include "platform/HotKeyGrabber.h"

#include <QCoreApplication>
#include <QSet>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class FakeGrabber final : public HotKeyGrabber {
public:
    bool grab(quint32 id, quint32 keySym, Qt::KeyboardModifiers) override
    {
        // A refused symbol leaves no id behind, so held lists just the grabs that are live.
        if (taken.contains(keySym)) return false;
        held.insert(id);
        return true;
    }
    void release(quint32 id) override { held.remove(id); }
    void press(quint32 id) { Q_EMIT pressed(id); }

    QSet<quint32> taken;
    QSet<quint32> held;
};

TEST(HotKeyTest, IdsCountUpAndEachPressRunsOnlyItsOwnActionLater)
{
    FakeGrabber grabber;
    grabber.taken.insert(KeySymbol::h);
    std::vector<int> ran;
    std::vector<std::unique_ptr<HotKey>> keys;
    const quint32 syms[] = { KeySymbol::n, KeySymbol::h, KeySymbol::s };
    for (int i = 0; i < 3; ++i) {
        keys.push_back(
            std::make_unique<HotKey>(grabber, syms[i], Qt::ControlModifier | Qt::AltModifier));
        QObject::connect(keys.back().get(), &HotKey::activated, [&ran, i] { ran.push_back(i); });
    }
    // The refused key in the middle still uses up an id, so the third key is two past the first.
    EXPECT_EQ(keys[1]->id(), keys[0]->id() + 1);
    EXPECT_EQ(keys[2]->id(), keys[0]->id() + 2);
    EXPECT_TRUE(keys[0]->isRegistered());
    EXPECT_FALSE(keys[1]->isRegistered()); // held by another program: silent

    EXPECT_FALSE(keys[0]->handle(keys[2]->id()));
    EXPECT_TRUE(keys[2]->handle(keys[2]->id()));
    EXPECT_TRUE(ran.empty()) << "the action runs after the handler returns";
    QCoreApplication::processEvents();
    EXPECT_EQ(ran, std::vector<int> { 2 });

    ran.clear();
    grabber.press(keys[0]->id());
    QCoreApplication::processEvents();
    EXPECT_EQ(ran, std::vector<int> { 0 });

    // The id is read first because the key is gone after reset(), whose destructor must give the
    // grab back.
    const quint32 firstId = keys[0]->id();
    keys[0].reset();
    EXPECT_FALSE(grabber.held.contains(firstId));
}

TEST(HotKeyTest, APressQueuedBeforeDestructionIsDropped)
{
    FakeGrabber grabber;
    int runs = 0;
    auto key = std::make_unique<HotKey>(grabber, KeySymbol::a, Qt::ControlModifier);
    QObject::connect(key.get(), &HotKey::activated, [&runs] { ++runs; });
    grabber.press(key->id());
    // The press is still waiting in the event queue when its key dies.
    key.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 0);
}

} // namespace
