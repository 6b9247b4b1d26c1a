/*
 * Checks how PlayerLayer reports its player's readiness for display and asks its layer tree to
 * redraw. observeReadyForDisplay registers a handler and returns a token that keeps it registered.
 * The tests drive a FakeQueuePlayer through becomeReady and removeAllItems and count handler calls
 * and tree changes.
 */
#include "platform/compositor/AnimationClock.h"
#include "platform/compositor/Layer.h"
#include "platform/compositor/ManualAnimationClock.h"
#include "platform/compositor/PlayerLayer.h"
#include "platform/media/FakeMedia.h"

#include <gtest/gtest.h>

namespace dp {
namespace {

class PlayerLayerTest : public ::testing::Test {
protected:
    ManualAnimationClock clock;
    std::shared_ptr<media::FakeQueuePlayer> player = std::make_shared<media::FakeQueuePlayer>();
    std::shared_ptr<PlayerLayer> layer = PlayerLayer::make(clock);
};

TEST_F(PlayerLayerTest, AnAlreadyReadyPlayerIsReportedAtOnceWithTheInitialOption)
{
    player->becomeReady(Qt::red);
    layer->setPlayer(player);
    int reports = 0;
    // With the initial option the handler runs at once for a player already ready; without it
    // nothing runs until a change.
    auto withInitial = layer->observeReadyForDisplay([&] { ++reports; }, true);
    EXPECT_EQ(reports, 1);
    withInitial.reset();
    auto withoutInitial = layer->observeReadyForDisplay([&] { ++reports; }, false);
    EXPECT_EQ(reports, 1);
}

TEST_F(PlayerLayerTest, ReadinessChangesReachTheObserverUntilItsTokenIsRemoved)
{
    layer->setPlayer(player);
    int reports = 0;
    // The initial report comes even while the layer is not ready, so observers learn the current
    // state either way.
    auto token = layer->observeReadyForDisplay([&] { ++reports; }, true);
    EXPECT_EQ(reports, 1);
    EXPECT_FALSE(layer->isReadyForDisplay());
    player->becomeReady();
    EXPECT_EQ(reports, 2);
    EXPECT_TRUE(layer->isReadyForDisplay());
    // After remove the token delivers nothing, even when the player becomes ready again.
    token->remove();
    player->removeAllItems();
    player->becomeReady();
    EXPECT_EQ(reports, 2);
}

TEST_F(PlayerLayerTest, NewFramesHaveTheTreeDrawnAgainOnlyWhileAttached)
{
    auto root = Layer::make(clock);
    int changes = 0;
    root->setChangeHandler([&] { ++changes; });
    root->addSublayer(layer);
    layer->setPlayer(player);
    // Counts reset after attaching, so only the readiness change is counted.
    changes = 0;
    player->becomeReady();
    EXPECT_GE(changes, 1);
    layer->setPlayer(nullptr);
    changes = 0;
    player->removeAllItems();
    player->becomeReady();
    EXPECT_EQ(changes, 0);
}

TEST_F(PlayerLayerTest, ATokenThatOutlivesItsLayerDoesNothing)
{
    layer->setPlayer(player);
    int reports = 0;
    auto token = layer->observeReadyForDisplay([&] { ++reports; }, false);
    layer.reset();
    // Destroying the layer drops its handler on the player; the token reset afterwards must then
    // do nothing.
    EXPECT_FALSE(player->hasReadyHandler()) << "the layer let go of its player";
    player->becomeReady();
    token.reset();
    player->removeAllItems();
    player->becomeReady();
    EXPECT_EQ(reports, 0);
}

} // namespace
} // namespace dp
