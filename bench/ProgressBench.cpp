// Saving and loading the player's progress through the real host cipher and the real file.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "game/state/GameManager.h"
#include "game/state/ProgressFile.h"
#include "hosts/common/HostCipher.h"
#include "vela/base/Ref.h"
#include "vela/io/FileUtils.h"
#include "vela/io/UserDefault.h"

namespace {

// A manager in a temporary writable directory, with the host answering inside each call.
class ProgressSetup {
  public:
    ProgressSetup() {
        std::string pattern = (std::filesystem::temp_directory_path() / "lanes-bench-XXXXXX").string();
        dir_ = mkdtemp(pattern.data());
        vela::FileUtils::getInstance()->setWritablePath(dir_);
        vela::UserDefault::getInstance()->reset();
        lanes::host::installHostCipher(lanes::host::AnswerTiming::Immediate);
        gm_ = GameManager::getInstance();
        // A game well under way, so the text is the usual length.
        for (int i = 0; i < 37; ++i) gm_->setLevelStatus(i, 2);
        gm_->setCurLvlIdx(37);
        gm_->updateLastLevelIdx();
    }
    ~ProgressSetup() {
        GameManager::destroyInstanceForTesting();
        vela::AutoreleasePool::clear();
        lanes::host::uninstallHostCipher();
        vela::FileUtils::getInstance()->reset();
        std::filesystem::remove_all(dir_);
    }
    GameManager* gm() const { return gm_; }

  private:
    std::string dir_;
    GameManager* gm_ = nullptr;
};

// saveData builds the text and asks the host; the answer's commitData writes the file durably.
void BM_ProgressSave(benchmark::State& state) {
    ProgressSetup setup;
    for (auto _ : state) setup.gm()->saveData();
}
BENCHMARK(BM_ProgressSave)->Unit(benchmark::kMicrosecond);

// loadData reads and unmasks the file and asks the host; dataLoaded parses the answer.
void BM_ProgressLoad(benchmark::State& state) {
    ProgressSetup setup;
    setup.gm()->saveData();
    for (auto _ : state) setup.gm()->loadData();
    if (setup.gm()->getCurLvlIdx() != 37) state.SkipWithError("progress did not load");
}
BENCHMARK(BM_ProgressLoad)->Unit(benchmark::kMicrosecond);

// The same save without the file: the text, the cipher and the masked file bytes. The rest of
// BM_ProgressSave is the durable write (the flush to disk dominates it).
void BM_ProgressSaveWithoutFile(benchmark::State& state) {
    progress::Fields fields = progress::newGameFields();
    for (int i = 0; i < 37; ++i) fields.levelStatus[i] = 2;
    fields.curLvlIdx = fields.lastLevelIdx = 37;
    fields.levelStatus[37] = 1;
    const std::string key(16, 'k');
    for (auto _ : state) {
        const std::string cipher = lanes::host::encryptText(key, progress::formatText(fields)).value_or("");
        benchmark::DoNotOptimize(progress::encodeFile(cipher));
    }
}
BENCHMARK(BM_ProgressSaveWithoutFile)->Unit(benchmark::kMicrosecond);

}  // namespace
