/*
 * Plays animations through an AnimationState by name and judges the result by the pose left on the
 * arm bone. A test sets or queues entries, then calls frame(), which updates the state before
 * applying it to the skeleton, and reads arm() or getCurrent(). Because "sweep" turns at a steady
 * rate, its rotation doubles as a clock, and the fixed poses of "raise" and "lower" show how far a
 * mix has come. Mix times live in the fixture's own AnimationStateData, so one set here lasts for
 * a single test; without one, switches happen at once.
 */
#include "AnimationFixture.h"

#include "Engine/Core/Limits.h"
#include "Engine/Services/ServicesSupport.h"

#include <utility>

namespace skeleton_test {
namespace {

using AnimationStates = AnimationFixture;

// "sweep" turns the arm from its setup 30 degrees by 50 degrees a second; "raise" holds it at 40, "lower"
// at 60; "slide" moves it from x 10 by 10 a second.
float sweepAt(float seconds) { return 30.0f + 50.0f * seconds; }

TEST_F(AnimationStates, QueuedAndDelayedEntriesStartOnTime) {
    state.setAnimation(0, "sweep", true);
    state.addAnimation(0, "raise", false, 0.0f); // when sweep's first loop ends
    state.addAnimation(1, "slide", true, 0.5f);  // the track is empty: after half a second
    frame(0.25f);
    EXPECT_FLOAT_EQ(arm().rotation, sweepAt(0.25f));
    EXPECT_FLOAT_EQ(arm().x, 10.0f) << "a delayed entry waits";
    // The clock stands at 0.75 s, a quarter of a second past slide's delay, so x is 10 + 0.25 * 10
    // = 12.5. An entry that started from zero on this frame would leave x at 10.
    frame(0.5f);
    EXPECT_FLOAT_EQ(arm().rotation, sweepAt(0.75f));
    EXPECT_FLOAT_EQ(arm().x, 12.5f) << "it starts with what was left of the frame";
    // At 2.25 s raise is 0.25 s past the end of sweep's loop at 2 s. That remainder has to carry
    // over into its trackTime, or queued animations would drift later by a part of a frame.
    frame(1.5f);
    EXPECT_EQ(state.getCurrent(0)->animation, data->findAnimation("raise"));
    EXPECT_FLOAT_EQ(state.getCurrent(0)->trackTime, 0.25f);
    EXPECT_FLOAT_EQ(arm().rotation, 40.0f);
    EXPECT_FLOAT_EQ(arm().x, 17.5f) << "slide loops: 1.75 s in is 0.75 s into its second loop";
}

TEST_F(AnimationStates, APositiveDelayCountsFromWhenThePreviousStarts) {
    state.setAnimation(0, "lower", true);
    // Lower loops every second, but a delay above 0 doesn't wait for a loop to end: sweep starts
    // at 0.3 s, so at 0.5 s it is 0.2 s in and the arm stands at 40 degrees.
    state.addAnimation(0, "sweep", false, 0.3f);
    frame(0.25f);
    EXPECT_FLOAT_EQ(arm().rotation, 60.0f);
    frame(0.25f);
    EXPECT_FLOAT_EQ(arm().rotation, sweepAt(0.2f));
}

TEST_F(AnimationStates, AddedAfterALoopStartsAtTheEndOfItsCurrentLoop) {
    state.setAnimation(0, "sweep", true);
    frame(2.5f);
    state.addAnimation(0, "raise", false, 0.0f); // sweep is 0.5 s into its second loop: ends at 4 s
    frame(1.0f);
    EXPECT_FLOAT_EQ(arm().rotation, sweepAt(1.5f));
    // The clock is now at 4.5 s. Had the entry been timed from sweep's first loop, whose end at 2
    // s was already past when it was queued, raise would have shown on the frame before.
    frame(1.0f);
    EXPECT_FLOAT_EQ(arm().rotation, 40.0f);
    EXPECT_FLOAT_EQ(state.getCurrent(0)->trackTime, 0.5f);
}

TEST_F(AnimationStates, ASetAnimationMixesHalfWayToTheMidValue) {
    ASSERT_TRUE(mixes->setMix("raise", "lower", 0.4f));
    state.setAnimation(0, "raise", true);
    frame(0.1f);
    EXPECT_FLOAT_EQ(arm().rotation, 40.0f);
    const TrackEntry* lower = state.setAnimation(0, "lower", true);
    // Half of the 0.4 s mix has passed: 40 + (60 - 40) * 0.5 = 50. The new entry is current from
    // the moment it is set, and the old one hangs on its mixingFrom until the mix is done.
    frame(0.2f);
    EXPECT_EQ(state.getCurrent(0), lower);
    ASSERT_NE(lower->mixingFrom, nullptr);
    EXPECT_FLOAT_EQ(arm().rotation, 50.0f);
    frame(0.2f);
    EXPECT_FLOAT_EQ(arm().rotation, 60.0f);
    EXPECT_EQ(lower->mixingFrom, nullptr) << "a finished mix lets go of what it mixed from";
}

TEST_F(AnimationStates, WhatOnlyTheOldAnimationKeysGoesBackToTheSetupPoseOverTheMix) {
    ASSERT_TRUE(mixes->setMix("slide", "raise", 0.4f));
    state.setAnimation(0, "slide", true);
    frame(0.5f);
    EXPECT_FLOAT_EQ(arm().x, 15.0f);
    state.setAnimation(0, "raise", true);
    frame(0.2f);
    // Half way: slide, now 0.7 s in at x 17, keeps half of its 7 above the setup; raise, which keys the
    // rotation alone, has come half way from the setup rotation.
    EXPECT_FLOAT_EQ(arm().x, 13.5f);
    EXPECT_FLOAT_EQ(arm().rotation, 35.0f);
    frame(0.2f);
    EXPECT_FLOAT_EQ(arm().x, 10.0f);
    EXPECT_FLOAT_EQ(arm().rotation, 40.0f);

    // A mix belongs to an ordered pair, so the 0.4 s from slide to raise says nothing of raise to
    // slide.
    state.setAnimation(0, "slide", true); // no mix back: at once
    frame(0.5f);
    EXPECT_FLOAT_EQ(arm().x, 15.0f);
    EXPECT_FLOAT_EQ(arm().rotation, 30.0f) << "raise's rotation went back as slide took over";
    // No mix is set for this pair either. Lower doesn't key the position, so the x that slide left
    // at 15 has to return to 10 on the first frame.
    state.setAnimation(0, "lower", true);
    frame(0.1f);
    EXPECT_FLOAT_EQ(arm().x, 10.0f);
    EXPECT_FLOAT_EQ(arm().rotation, 60.0f);
}

TEST_F(AnimationStates, AQueuedEntryMixesInAsThePreviousEnds) {
    // The mix overlaps the end of the old animation, so its length comes off the queued start
    // time.
    mixes->setMix("sweep", "lower", 0.5f);
    state.setAnimation(0, "sweep", false);
    state.addAnimation(0, "lower", false, 0.0f); // at 2 s less the mix: 1.5 s
    frame(1.75f);
    // Sweep stands at 117.5 and lower, a quarter of a second into its half-second mix, takes it half way.
    EXPECT_FLOAT_EQ(arm().rotation, (sweepAt(1.75f) + 60.0f) / 2.0f);
    // At 2.25 s lower is 0.75 s in, past its half-second mix, and sweep no longer has a share in
    // the rotation.
    frame(0.5f);
    EXPECT_FLOAT_EQ(arm().rotation, 60.0f);
}

TEST_F(AnimationStates, AMixLongerThanThePreviousStartsTheQueuedOneWithIt) {
    // The start time 1 - 2 = -1 s is held at 0, so sweep begins together with raise. After 0.5 s a
    // quarter of the mix has passed: sweep alone would be at 55, which gives 40 + 15 * 0.25 =
    // 43.75.
    mixes->setMix("raise", "sweep", 2.0f);
    state.setAnimation(0, "raise", false);
    state.addAnimation(0, "sweep", false, 0.0f); // raise lasts 1 s: the mix would start sweep at -1 s
    frame(0.5f);
    EXPECT_FLOAT_EQ(state.getCurrent(0)->trackTime, 0.5f);
    EXPECT_FLOAT_EQ(arm().rotation, 40.0f + (sweepAt(0.5f) - 40.0f) * 0.25f);
}

TEST_F(AnimationStates, AnimationsSetEveryFrameOverALongMixKeepAFewMixingOut) {
    // The 200 frames last about 3.3 s, so no mix of 100 s can finish on its own. Without a bound
    // the chain of entries mixing out would gain one with every set and reach 199, all applied
    // every frame.
    mixes->defaultMix = 100.0f;
    for (int set = 0; set < 200; ++set) {
        state.setAnimation(0, set % 2 ? "raise" : "lower", true);
        frame(1.0f / 60.0f);
    }
    int mixing = 0;
    for (const TrackEntry* entry = state.getCurrent(0)->mixingFrom.get(); entry;
         entry = entry->mixingFrom.get())
        ++mixing;
    EXPECT_GT(mixing, 0);
    EXPECT_LT(mixing, 10);
    // Only poses at 40 and 60 degrees take part, so cutting the chain short must not throw the arm
    // outside that range.
    EXPECT_GE(arm().rotation, 40.0f);
    EXPECT_LE(arm().rotation, 60.0f);
}

TEST_F(AnimationStates, TheDefaultMixCoversPairsWithoutOne) {
    mixes->defaultMix = 1.0f;
    // An explicit 0 has to be told apart from a pair that was never set, which falls back to the
    // default. The reverse pair below, lower to raise, gets the default of 1 s.
    ASSERT_TRUE(mixes->setMix("raise", "lower", 0.0f));
    EXPECT_FALSE(mixes->setMix("raise", "missing", 1.0f));
    EXPECT_FLOAT_EQ(mixes->getMix(data->findAnimation("lower"), data->findAnimation("raise")), 1.0f);
    state.setAnimation(0, "raise", true);
    frame(0.1f);
    state.setAnimation(0, "lower", true);
    frame(0.1f);
    EXPECT_FLOAT_EQ(arm().rotation, 60.0f) << "a mix of 0 switches at once";
}

TEST_F(AnimationStates, HigherTracksPoseOverLowerOnes) {
    state.setAnimation(0, "sweep", true);
    state.setAnimation(1, "raise", true);
    // Both tracks key the same rotation. Sweep alone would give 55, but track 1 is applied after
    // track 0 at full weight.
    frame(0.5f);
    EXPECT_FLOAT_EQ(arm().rotation, 40.0f);
}

TEST_F(AnimationStates, SettingDropsWhatWasQueued) {
    state.setAnimation(0, "sweep", true);
    state.addAnimation(0, "raise", false, 0.0f);
    state.setAnimation(0, "lower", true);
    // Far enough on that a leftover raise would have taken over at 2 s.
    frame(5.0f);
    EXPECT_EQ(state.getCurrent(0)->animation, data->findAnimation("lower"));
    EXPECT_EQ(state.getCurrent(0)->next, nullptr);
    EXPECT_FLOAT_EQ(arm().rotation, 60.0f);
}

TEST_F(AnimationStates, AnEndedAnimationHoldsItsLastPose) {
    state.setAnimation(0, "sweep", false);
    frame(3.0f);
    // The entry stays current after its end and trackTime runs on to 4 s, while the pose stays at
    // the last key, 130 degrees.
    frame(1.0f);
    EXPECT_FLOAT_EQ(arm().rotation, sweepAt(2.0f));
    ASSERT_NE(state.getCurrent(0), nullptr);
    EXPECT_FLOAT_EQ(state.getCurrent(0)->trackTime, 4.0f);
}

TEST_F(AnimationStates, ClearingTracksLeavesTheBonesWhereTheyAre) {
    state.setAnimation(0, "sweep", true);
    state.setAnimation(1, "slide", true);
    frame(0.5f);
    EXPECT_FLOAT_EQ(arm().x, 15.0f);
    // Clearing drops the entry without resetting the pose. Had slide played on, x would have moved
    // away from 15 on the next frame.
    state.clearTrack(1);
    frame(0.5f);
    EXPECT_EQ(state.getCurrent(1), nullptr);
    EXPECT_FLOAT_EQ(arm().x, 15.0f);
    EXPECT_FLOAT_EQ(arm().rotation, sweepAt(1.0f)) << "the other track plays on";
    state.clearTracks();
    frame(0.5f);
    EXPECT_EQ(state.getCurrent(0), nullptr);
    EXPECT_FLOAT_EQ(arm().rotation, sweepAt(1.0f));
    EXPECT_FLOAT_EQ(arm().x, 15.0f);
}

TEST_F(AnimationStates, UnknownNamesAndTracksAreLoggedOnceEach) {
    services_test::LogCapture log;
    const int outside = engine::limits::maxSkeletonTracks;
    // The second round repeats every call to show that the messages don't. "fly" is logged once
    // though both set and add ask for it, and the track just past the last is logged once though
    // set and clear both use it, which makes four lines.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(state.setAnimation(0, "fly", true), nullptr);
        EXPECT_EQ(state.addAnimation(1, "fly", true, 0.0f), nullptr);
        EXPECT_EQ(state.setAnimation(0, "swim", true), nullptr);
        EXPECT_EQ(state.setAnimation(outside, "sweep", true), nullptr);
        EXPECT_EQ(state.addAnimation(-1, "sweep", true, 0.0f), nullptr);
        state.clearTrack(outside);
    }
    EXPECT_EQ(state.getCurrent(0), nullptr);
    const auto lines = log.lines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_NE(lines[0].find("fly"), std::string::npos);
    EXPECT_NE(lines[1].find("swim"), std::string::npos);
    EXPECT_NE(lines[2].find(std::to_string(outside)), std::string::npos);
    EXPECT_NE(lines[3].find("-1"), std::string::npos);
    EXPECT_NE(state.setAnimation(outside - 1, "sweep", true), nullptr) << "the last track plays";
}

TEST_F(AnimationStates, EventsReachTheListenerOnceEachWithTheirTrack) {
    std::vector<std::pair<int, float>> heard;
    state.setEventListener([&](int track, const Event& event) { heard.emplace_back(track, event.time); });
    state.setAnimation(2, "beat", true);
    for (int step = 0; step < 17; ++step) // to 2.125 s in steps that add up exactly
        frame(0.125f);
    // Two whole loops and the start of a third: 3 + 3 + 1 events.
    const std::vector<std::pair<int, float>> expected{{2, 0.0f}, {2, 0.5f}, {2, 0.9f}, {2, 0.0f},
                                                      {2, 0.5f}, {2, 0.9f}, {2, 0.0f}};
    EXPECT_EQ(heard, expected);

    heard.clear();
    frame(30.0f);
    EXPECT_EQ(heard.size(), 3u) << "a step over many loops fires each event once";
    heard.clear();
    state.clearTrack(2);
    state.setAnimation(0, "beat", false);
    // This frame passes all three keys and the end of the animation; the next one starts beyond
    // them and has to add nothing.
    frame(30.0f);
    frame(30.0f);
    EXPECT_EQ(heard.size(), 3u) << "an animation that has ended fires nothing more";
}

TEST_F(AnimationStates, AnEntryFiresItsEventsUpToWhereTheQueuedOneTakesOver) {
    std::vector<float> heard;
    state.setEventListener([&](int, const Event& event) { heard.push_back(event.time); });
    state.setAnimation(0, "beat", true);
    state.addAnimation(0, "raise", false, 0.0f); // at the end of beat's first loop, without a mix
    frame(0.875f);
    // From 0.875 s to 1.125 s the current entry changes at 1 s. Beat must still fire its key at
    // 0.9 on the way out, but stop at 1 s and not wrap to 0.125 s, which would fire the key at 0 a
    // second time.
    frame(0.25f); // over beat's last key and the end of its loop
    frame(0.25f);
    EXPECT_EQ(heard, (std::vector<float>{0.0f, 0.5f, 0.9f})) << "the key at 0 would start a loop not played";
    EXPECT_EQ(state.getCurrent(0)->mixingFrom, nullptr);
    EXPECT_FLOAT_EQ(arm().rotation, 40.0f);
}

} // namespace
} // namespace skeleton_test
