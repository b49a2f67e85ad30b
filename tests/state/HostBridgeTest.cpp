// The bridge between the game and its host: outgoing calls through the host method registry,
// native callbacks raising events on the real dispatcher, and the host cipher answering.
#include "game/state/HostBridge.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "hosts/common/HostCipher.h"
#include "vela/base/Director.h"
#include "vela/base/Log.h"
#include "vela/base/Ref.h"
#include "vela/base/Value.h"
#include "vela/event/Event.h"
#include "vela/event/EventDispatcher.h"
#include "vela/platform/HostMethods.h"

using vela::HostMethods;

namespace {

class HostBridge : public testing::Test {
  protected:
    void SetUp() override {
        // Methods left by another test would otherwise answer calls that this test expects to be
        // missing.
        HostMethods::clear();
        vela::setLogSink([this](const std::string& line) { logs_.push_back(line); });
        auto* dispatcher = vela::Director::getInstance()->getEventDispatcher();
        for (const char* name : {kEventDataEncrypted, kEventDataDecrypted, kEventResourceDownloadFailed}) {
            // The listener pointer is kept because TearDown needs it for removal. The name is
            // captured by value, since the loop variable changes with each pass.
            listeners_.push_back(dispatcher->addCustomEventListener(name, [this, name](vela::EventCustom* e) {
                // The user data is an untyped pointer, so this cast relies on the bridge sending a
                // ValueMap with its text under "data". The text is copied out during the call.
                auto* map = static_cast<vela::ValueMap*>(e->getUserData());
                ASSERT_NE(map, nullptr);
                ASSERT_EQ(map->count("data"), 1u);
                events_.push_back({name, map->at("data").asString()});
            }));
        }
    }
    void TearDown() override {
        // The listeners capture this fixture, and a later event would otherwise reach a destroyed
        // object.
        for (auto* l : listeners_)
            vela::Director::getInstance()->getEventDispatcher()->removeEventListener(l);
        vela::AutoreleasePool::clear();  // what a frame's end would drop
        lanes::host::uninstallHostCipher();
        HostMethods::clear();
        vela::setLogSink({});
        for (const std::string& line : logs_)
            EXPECT_EQ(line.find(LANES_PROGRESS_KEY), std::string::npos) << line;
    }

    // A host method that records its arguments.
    void record(const std::string& name, const std::string& signature) {
        // An entry in calls_ appears only once the method has been called, so an empty map proves
        // that nothing got through. A repeated call replaces the earlier arguments.
        HostMethods::registerStaticMethod(
            kHostActivityClass, name, signature,
            [this, name](const std::vector<std::string>& args) { calls_[name] = args; });
    }

    struct Raised {
        std::string name;
        std::string data;
    };
    std::vector<Raised> events_;
    std::vector<vela::EventListenerCustom*> listeners_;
    std::map<std::string, std::vector<std::string>> calls_;
    std::vector<std::string> logs_;
};

}  // namespace

TEST_F(HostBridge, CipherCallsPassTheKeyThenTheText) {
    record("encryptData", kCipherMethodSignature);
    record("decryptData", kCipherMethodSignature);
    encryptDataJni("0,0,0#1");
    decryptDataJni("abc=");
    // Both parameters are strings, so the signature cannot reveal a swapped order; only the
    // recorded values can.
    EXPECT_EQ(calls_["encryptData"], (std::vector<std::string>{LANES_PROGRESS_KEY, "0,0,0#1"}));
    EXPECT_EQ(calls_["decryptData"], (std::vector<std::string>{LANES_PROGRESS_KEY, "abc="}));
    EXPECT_EQ(std::string(LANES_PROGRESS_KEY).size(), 16u);
}

TEST_F(HostBridge, MissingMethodsReturnQuietlyWithOneLine) {
    // Registered under another signature: still missing.
    record("encryptData", "(Ljava/lang/String;)V");
    encryptDataJni("text");
    decryptDataJni("text");
    EXPECT_TRUE(calls_.empty());
    // One line for each call, in call order: the wrong signature counts as missing just like the
    // method that was never registered.
    ASSERT_EQ(logs_.size(), 2u);
    EXPECT_NE(logs_[0].find("encryptData"), std::string::npos);
    EXPECT_NE(logs_[1].find("decryptData"), std::string::npos);
    EXPECT_TRUE(events_.empty());
}

TEST_F(HostBridge, UnusedCallsLookUpTheirMethods) {
    struct Case {
        const char* method;
        const char* signature;
        std::function<void()> call;
        std::vector<std::string> args;
    } cases[] = {
        {"getTime", "()V", [] { getTimeJni(); }, {}},
        {"rateApp", "()V", [] { rateAppJni(); }, {}},
        {"apsalarEvent", "(Ljava/lang/String;)V", [] { apsalarEventJni("e"); }, {"e"}},
        {"showWebPage", "(Ljava/lang/String;)V", [] { showWebPageJni("u"); }, {"u"}},
        {"showQuitConfirmation", "()V", [] { showQuitConfirmationJni(); }, {}},
        {"showAlertBox", "(Ljava/lang/String;)V", [] { showAlertBoxJni("a"); }, {"a"}},
    };
    // Each case calls twice, before and after registration. The first call may only log, the
    // second must deliver the arguments.
    for (const Case& c : cases) {
        c.call();  // not provided yet: one log line
        record(c.method, c.signature);
        c.call();
        ASSERT_EQ(calls_.count(c.method), 1u) << c.method;
        EXPECT_EQ(calls_[c.method], c.args) << c.method;
    }
    // Six cases give six lines, so the second calls added none.
    EXPECT_EQ(logs_.size(), std::size(cases));
}

TEST_F(HostBridge, CallbacksRaiseEventsDuringTheCall) {
    dataEncrypted("enc");
    // Checked before the next callback, which shows that the event arrived before dataEncrypted()
    // returned.
    ASSERT_EQ(events_.size(), 1u);
    dataDecrypted("plain");
    killApp("anything at all");
    currentTime();
    // Four callbacks give three events: killApp() and currentTime() together add just one, and its
    // data is empty, so the text given to killApp() does not travel with it.
    ASSERT_EQ(events_.size(), 3u);
    // The names are written out instead of using the constants, so a changed constant value fails
    // here.
    EXPECT_EQ(events_[0].name, "kry48");
    EXPECT_EQ(events_[0].data, "enc");
    EXPECT_EQ(events_[1].name, "kry46");
    EXPECT_EQ(events_[1].data, "plain");
    EXPECT_EQ(events_[2].name, "kResourceDownloadFailed");
    EXPECT_EQ(events_[2].data, "");
}

TEST_F(HostBridge, HostCipherAnswersInsideTheCall) {
    lanes::host::installHostCipher(lanes::host::AnswerTiming::Immediate);
    encryptDataJni("12,12,0#2,1");
    ASSERT_EQ(events_.size(), 1u);
    EXPECT_EQ(events_[0].name, "kry48");
    // The first answer is the input of the second call, so getting the original text back proves
    // the round trip.
    decryptDataJni(events_[0].data.c_str());
    ASSERT_EQ(events_.size(), 2u);
    EXPECT_EQ(events_[1].name, "kry46");
    EXPECT_EQ(events_[1].data, "12,12,0#2,1");

    // A text it did not write: an empty answer, one line that does not show the text.
    decryptDataJni("c2VjcmV0LXByb2dyZXNzLXRleHQtaGVyZQ==");
    ASSERT_EQ(events_.size(), 3u);
    EXPECT_EQ(events_[2].name, "kry46");
    EXPECT_EQ(events_[2].data, "");
    // Drops the empty answer so that the counts below start again from two.
    events_.pop_back();
    // The single line belongs to the failed text; the successful round trip logged nothing.
    ASSERT_EQ(logs_.size(), 1u);
    EXPECT_EQ(logs_[0].find("c2VjcmV0"), std::string::npos);

    // Next frame: nothing during the call, everything on delivery, in order.
    lanes::host::setAnswerTiming(lanes::host::AnswerTiming::NextFrame);
    encryptDataJni("a");
    encryptDataJni("b");
    EXPECT_EQ(events_.size(), 2u);
    EXPECT_EQ(lanes::host::deliverPendingAnswers(), 2);
    ASSERT_EQ(events_.size(), 4u);
    // The last event must hold the second text, which shows that the answers kept the order of the
    // calls.
    EXPECT_EQ(lanes::host::decryptText(LANES_PROGRESS_KEY, events_[3].data).value_or(""), "b");
}

// An array mark belongs to the type after it, so "(IZ[Ljava/lang/String;)V" counts I, Z and one
// array, and "[[I" is a single argument. Malformed signatures give -1, which keeps them apart from
// a valid empty list with 0.
TEST(HostMethodsRegistry, CountsSignatureArguments) {
    struct Case {
        const char* signature;
        int count;
    } cases[] = {
        {"()V", 0},
        {"(Ljava/lang/String;)V", 1},
        {"(Ljava/lang/String;Ljava/lang/String;)V", 2},
        {"(IZ[Ljava/lang/String;)V", 3},
        {"([[I)V", 1},
        {"", -1},
        {"(Ljava/lang/String)V", -1},
        {"(I", -1},
    };
    for (const Case& c : cases) EXPECT_EQ(HostMethods::countArguments(c.signature), c.count) << c.signature;
}

// The director is shared by the process and stays ended after this test. The first check therefore
// also requires that nothing run earlier in the same process has ended it.
TEST(HostBridgeQuit, QuitGameEndsTheDirector) {
    EXPECT_FALSE(vela::Director::getInstance()->isEnded());
    quitGame();
    EXPECT_TRUE(vela::Director::getInstance()->isEnded());
}
