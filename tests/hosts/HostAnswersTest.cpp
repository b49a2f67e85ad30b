// The hosts' answer queue: what reaches the game's native callbacks, and when.
#include "hosts/common/HostAnswers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/state/HostBridge.h"
#include "vela/base/Director.h"
#include "vela/base/Log.h"
#include "vela/base/Ref.h"
#include "vela/base/Value.h"
#include "vela/event/Event.h"
#include "vela/event/EventDispatcher.h"
#include "vela/platform/HostMethods.h"

using lanes::host::AnswerKind;

namespace {

// Records what the game's side would see: each event as its name, a space and its text, and each
// log line. Tests compare these lists for content and order.
class HostAnswers : public testing::Test {
  protected:
    void SetUp() override {
        // The sink and the listeners hold this fixture's address, so TearDown has to take them out
        // before the fixture is destroyed.
        vela::setLogSink([this](const std::string& line) { logs_.push_back(line); });
        auto* dispatcher = vela::Director::getInstance()->getEventDispatcher();
        for (const char* name : {kEventDataEncrypted, kEventDataDecrypted}) {
            listeners_.push_back(dispatcher->addCustomEventListener(name, [this, name](vela::EventCustom* e) {
                const std::string text =
                    static_cast<vela::ValueMap*>(e->getUserData())->at("data").asString();
                events_.push_back(std::string(name) + " " + text);
                // Posts from inside a delivery, to show that the queue can grow while it is being
                // emptied.
                if (text == "post another")
                    lanes::host::postAnswer(AnswerKind::Encrypted, "posted meanwhile");
            }));
        }
    }
    void TearDown() override {
        for (auto* l : listeners_)
            vela::Director::getInstance()->getEventDispatcher()->removeEventListener(l);
        vela::AutoreleasePool::clear();
        // Uninstalling also empties the queue, so an answer left undelivered cannot turn up in the
        // next test.
        lanes::host::uninstallCipherMethods();
        vela::setLogSink({});
    }

    std::vector<std::string> events_;
    std::vector<std::string> logs_;
    std::vector<vela::EventListenerCustom*> listeners_;
};

}  // namespace

TEST_F(HostAnswers, PostedAnswersArriveInOrderAndOnesPostedMeanwhileWaitAFrame) {
    lanes::host::postAnswer(AnswerKind::Decrypted, "post another");
    lanes::host::postAnswer(AnswerKind::Encrypted, "second");
    EXPECT_TRUE(events_.empty());
    EXPECT_EQ(lanes::host::pendingAnswerCount(), 2u);
    // Two were waiting when the call began. The third, posted by the listener during the first, is
    // left for the next call, which returns 1.
    EXPECT_EQ(lanes::host::deliverPendingAnswers(), 2);
    EXPECT_EQ(events_, (std::vector<std::string>{"kry46 post another", "kry48 second"}));
    EXPECT_EQ(lanes::host::deliverPendingAnswers(), 1);
    EXPECT_EQ(events_.back(), "kry48 posted meanwhile");
}

// It reaches the game as a text that did not decipher: every request still has its answer.
TEST_F(HostAnswers, ADecipheredTextHoldingANulNeverReachesTheGame) {
    // The length is given because a plain literal would end at the NUL: 9 characters before it,
    // the NUL and 2 after it make 12.
    const std::string withNul("12,12,0#2\0,1", 12);
    lanes::host::answerNow(AnswerKind::Decrypted, withNul);
    lanes::host::postAnswer(AnswerKind::Decrypted, withNul);
    // answerNow() has already raised its event without queueing, so only the posted answer is
    // counted here.
    EXPECT_EQ(lanes::host::deliverPendingAnswers(), 1);
    // The space after each name is followed by nothing: both routes deliver an empty text in place
    // of the one with the NUL.
    EXPECT_EQ(events_, (std::vector<std::string>{"kry46 ", "kry46 "}));
    ASSERT_EQ(logs_.size(), 2u);
    EXPECT_NE(logs_[0].find("NUL"), std::string::npos) << logs_[0];
    EXPECT_EQ(logs_[0].find("12,12"), std::string::npos) << "the log does not show the text";
}

TEST_F(HostAnswers, UninstallingRemovesTheMethodsAndDropsWhatIsPending) {
    int calls = 0;
    lanes::host::installCipherMethods([&](const std::vector<std::string>&) { ++calls; },
                                      [&](const std::vector<std::string>&) { ++calls; });
    encryptDataJni("a");
    decryptDataJni("b");
    // One call from each request, so both methods were reached. The count has to stay at 2 once
    // they are uninstalled.
    EXPECT_EQ(calls, 2);
    lanes::host::postAnswer(AnswerKind::Encrypted, "late");
    lanes::host::uninstallCipherMethods();
    EXPECT_EQ(lanes::host::pendingAnswerCount(), 0u);
    encryptDataJni("c");  // no method now: one log line, no call
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(lanes::host::deliverPendingAnswers(), 0);
    EXPECT_TRUE(events_.empty());
}
