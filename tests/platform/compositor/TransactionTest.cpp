/*
 * Tests how Transaction scopes turn layer property changes into animations driven by a
 * ManualAnimationClock. Each test opens a Transaction, sets its duration, timing function, disable
 * flag or completion, and changes a layer while the scope is open. It then advances the clock by
 * hand and checks the model value, the presentation value, pending animations, completion counts
 * and whether the clock still ticks. A transaction ends when its scope closes or on commit, and
 * its completion waits for every animation begun inside it, including those of nested
 * transactions.
 */
#include "platform/compositor/AnimationClock.h"
#include "platform/compositor/GradientLayer.h"
#include "platform/compositor/Layer.h"
#include "platform/compositor/ManualAnimationClock.h"
#include "platform/compositor/Transaction.h"

#include <gtest/gtest.h>

namespace dp {
namespace {

// Each test gets a fresh clock and a layer bound to it; the clock is declared first, so it is
// built before the layer and destroyed after it.
class TransactionTest : public ::testing::Test {
protected:
    ManualAnimationClock clock;
    std::shared_ptr<Layer> layer = Layer::make(clock);
};

TEST_F(TransactionTest, ChangesOutsideATransactionAreImmediate)
{
    layer->setOpacity(0.3);
    EXPECT_FALSE(layer->hasAnimations());
    EXPECT_DOUBLE_EQ(layer->presentationOpacity(), 0.3);
    EXPECT_FALSE(clock.isTicking());
}

TEST_F(TransactionTest, ImplicitAnimationRunsFromThePresentationValueOverTheDuration)
{
    {
        Transaction transaction(clock);
        transaction.setAnimationDuration(1.0);
        layer->setOpacity(0.0);
    }
    // Once the scope closes, the model value is already the target, while the presentation value
    // still shows the old 1.0 until the clock moves.
    EXPECT_DOUBLE_EQ(layer->opacity(), 0.0);
    EXPECT_DOUBLE_EQ(layer->presentationOpacity(), 1.0);
    EXPECT_TRUE(clock.isTicking());
    clock.advance(0.5);
    // The default timing is linear: halfway through the 1.0 s run from 1.0 to 0.0 gives 0.5.
    EXPECT_NEAR(layer->presentationOpacity(), 0.5, 1e-9);
    clock.advance(0.5);
    EXPECT_FALSE(layer->hasAnimations());
    EXPECT_DOUBLE_EQ(layer->presentationOpacity(), 0.0);
    EXPECT_FALSE(clock.isTicking());
}

TEST_F(TransactionTest, EaseInEaseOutIsSlowAtBothEnds)
{
    {
        Transaction transaction(clock);
        transaction.setAnimationDuration(1.0);
        transaction.setTimingFunction(TimingFunction::easeInEaseOut);
        layer->setOpacity(0.0);
    }
    clock.advance(0.1);
    // At 10% of the time, a curve that is slow at the start has moved less than 10% of the way, so
    // the value stays above 0.9; the test asks for more than 0.97.
    EXPECT_GT(layer->presentationOpacity(), 0.97); // linear would be 0.9
    clock.advance(0.4);
    // The curve is symmetric, so at t = 0.5 it is at the midpoint, 0.5.
    EXPECT_NEAR(layer->presentationOpacity(), 0.5, 1e-4);
    clock.advance(0.4);
    EXPECT_LT(layer->presentationOpacity(), 0.03);
}

TEST_F(TransactionTest, DisabledActionsOrAZeroDurationChangeAtOnce)
{
    struct Case {
        bool disable;
        double duration;
    };
    // One case disables actions with a positive duration; the other leaves actions on with a zero
    // duration. A fresh layer and a fresh transaction in each pass keep the first case from
    // affecting the second.
    for (const Case c : {Case{true, 1.0}, Case{false, 0.0}}) {
        auto target = Layer::make(clock);
        Transaction transaction(clock);
        transaction.setDisableActions(c.disable);
        transaction.setAnimationDuration(c.duration);
        target->setOpacity(0.25);
        EXPECT_FALSE(target->hasAnimations());
        EXPECT_DOUBLE_EQ(target->presentationOpacity(), 0.25);
    }
}

TEST_F(TransactionTest, CompletionRunsAtOnceWhenNothingAnimates)
{
    int completed = 0;
    Transaction transaction(clock);
    transaction.setDisableActions(true);
    transaction.setCompletion([&] { ++completed; });
    layer->setOpacity(0.5);
    EXPECT_EQ(completed, 0);
    // The completion is only stored when it is set; with nothing animating, commit runs it at
    // once.
    transaction.commit();
    EXPECT_EQ(completed, 1);
}

TEST_F(TransactionTest, CompletionWaitsForTheLastAnimationOfTheTransaction)
{
    auto other = Layer::make(clock);
    int completed = 0;
    {
        Transaction transaction(clock);
        transaction.setAnimationDuration(1.0);
        transaction.setCompletion([&] { ++completed; });
        layer->setOpacity(0.0);
        // An explicit animation added inside the transaction also belongs to it. At 2.0 s it
        // outlasts the 1.0 s implicit one, so the completion count is 0 at t = 1.0 and at t =
        // 1.99, becomes 1 at t = 2.0, and is not raised again afterwards.
        BasicAnimation longer;
        longer.from = 1.0;
        longer.to = 0.0;
        longer.duration = 2.0;
        other->addAnimation("fade", longer);
    }
    clock.advance(1.0);
    EXPECT_EQ(completed, 0);
    clock.advance(0.99);
    EXPECT_EQ(completed, 0);
    clock.advance(0.01);
    EXPECT_EQ(completed, 1);
    clock.advance(1.0);
    EXPECT_EQ(completed, 1);
}

TEST_F(TransactionTest, AReplacedOrRemovedAnimationEndsItsTransaction)
{
    BasicAnimation fade;
    fade.from = 1.0;
    fade.to = 0.0;
    fade.duration = 5.0;
    int first = 0;
    {
        Transaction transaction(clock);
        transaction.setCompletion([&] { ++first; });
        layer->addAnimation("fade", fade);
    }
    int second = 0;
    {
        Transaction transaction(clock);
        transaction.setCompletion([&] { ++second; });
        // Adding under the key "fade" again replaces the first animation, and that ends the first
        // transaction at once (first becomes 1); removing the key then ends the second.
        layer->addAnimation("fade", fade);
    }
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    layer->removeAnimation("fade");
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(layer->hasAnimations());
}

TEST_F(TransactionTest, ALayerThatGoesAwayEndsItsAnimations)
{
    int completed = 0;
    {
        Transaction transaction(clock);
        transaction.setAnimationDuration(1.0);
        transaction.setCompletion([&] { ++completed; });
        layer->setOpacity(0.0);
    }
    // Destroying the layer ends its animations: the completion fires with no clock movement, and
    // the clock stops ticking.
    layer.reset();
    EXPECT_EQ(completed, 1);
    clock.advance(1.0);
    EXPECT_FALSE(clock.isTicking());
}

TEST_F(TransactionTest, NestedTransactionInheritsSettingsAndTheOuterCompletionWaitsForIt)
{
    int outer = 0;
    int inner = 0;
    {
        Transaction transaction(clock);
        transaction.setAnimationDuration(2.0);
        transaction.setCompletion([&] { ++outer; });
        {
            Transaction nested(clock);
            nested.setCompletion([&] { ++inner; });
            layer->setOpacity(0.0);
        }
    }
    // This is an ASSERT, so the dereference on the next line only runs when the animation exists;
    // the nested scope set no duration of its own and took the outer 2.0 s.
    ASSERT_NE(layer->animation("opacity"), nullptr);
    EXPECT_DOUBLE_EQ(layer->animation("opacity")->duration, 2.0);
    clock.advance(2.0);
    EXPECT_EQ(inner, 1);
    EXPECT_EQ(outer, 1);
}

TEST_F(TransactionTest, TheLatestAnimationOfAPropertyDecidesWhatIsShown)
{
    BasicAnimation fade;
    fade.from = 0.0;
    fade.to = 1.0;
    fade.duration = 1.0;
    layer->addAnimation("fade", fade);
    {
        Transaction transaction(clock);
        transaction.setAnimationDuration(0.5);
        layer->setOpacity(0.2); // implicit, from the fade's current value 0
    }
    clock.advance(0.25);
    // The fade runs from 0 to 1 over 1 s. The implicit animation runs from 0 to 0.2 over 0.5 s and
    // is shown while it lasts: at t = 0.25 it gives 0 + 0.5 × 0.2 = 0.1.
    EXPECT_NEAR(layer->presentationOpacity(), 0.1, 1e-9);
    clock.advance(0.5);
    // At t = 0.75 the implicit animation ended 0.25 s ago, so the fade's value, 0.75, shows.
    EXPECT_NEAR(layer->presentationOpacity(), 0.75, 1e-9); // the implicit one ended: the fade shows again
}

TEST_F(TransactionTest, ColoursAnimateComponentByComponent)
{
    auto gradient = GradientLayer::make(clock);
    gradient->setColors({QColor(0, 0, 0, 0), QColor(0, 0, 0, 0)});
    {
        Transaction transaction(clock);
        transaction.setAnimationDuration(1.0);
        gradient->setColors({QColor(0, 0, 0, 0), QColor(0, 0, 0, 200)});
        layer->setBackgroundColor(QColor(200, 100, 0));
    }
    clock.advance(0.5);
    // Alpha 0 → 200 is halfway at 100.
    EXPECT_NEAR(gradient->presentationColors()[1].alpha(), 100, 1);
    // Red reaching 100 and alpha reaching 128 at the halfway point mean the background started at
    // 0 in both and ends at 200 and 255.
    EXPECT_NEAR(layer->presentationBackgroundColor().red(), 100, 1);
    EXPECT_NEAR(layer->presentationBackgroundColor().alpha(), 128, 1);
}

TEST_F(TransactionTest, ChangesReachTheRootsHandlerAndAnimationsRedrawEachTick)
{
    auto root = Layer::make(clock);
    int changes = 0;
    // Changes to sublayers reach the root's handler. addSublayer itself counts as a change, hence
    // the reset before counting.
    root->setChangeHandler([&] { ++changes; });
    root->addSublayer(layer);
    changes = 0;
    layer->setOpacity(0.5);
    EXPECT_EQ(changes, 1);
    {
        Transaction transaction(clock);
        transaction.setAnimationDuration(0.1);
        layer->setOpacity(1.0);
    }
    changes = 0;
    clock.advanceInSteps(0.1, 0.02);
    // Five ticks of 0.02 s cover the 0.1 s animation, each one redraw.
    EXPECT_EQ(changes, 5);
    changes = 0;
    clock.advance(1.0);
    // After the animation ends, ticks cause no redraws.
    EXPECT_EQ(changes, 0);
    layer->removeFromSuperlayer();
    // Detaching counts as one change of the root's tree; after that, the layer's changes no longer
    // reach the root.
    EXPECT_EQ(changes, 1);
    layer->setOpacity(0.1);
    EXPECT_EQ(changes, 1);
}

} // namespace
} // namespace dp
