// The chapter chosen on the end-of-chapter screen and its first step are stored in one
// commit: a child process that dies between or right after the two writes leaves neither.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "game/screens/Layer_EndGameScene.h"
#include "game/state/GameController.h"
#include "screens_fixture.h"

namespace screens_test {
namespace {

class EndGameCommit : public ScreensTest {
  protected:
    // Chapter 1 finished, chapter 2 once read up to step 5; the child taps on to chapter 2
    // and dies after write `dieAfter` (0: lives). Returns the child's exit status.
    int runChild(int dieAfter) {
        auto& game = GameController::getInstance();
        game.setCurrentGameScene("1");
        game.setCurrentGameStepInScene(5, "2");
        engine::PersistentStore::instance().close();
        const pid_t child = fork();
        if (child == 0) {
            engine::PersistentStore::instance().open(storePath());
            Layer_EndGameScene::setAfterChapterWriteHook([dieAfter](int write) {
                if (write == dieAfter) _exit(7);
            });
            if (auto* screen = Layer_EndGameScene::create()) screen->onClickMainMenu(nullptr);
            _exit(0);
        }
        int status = -1;
        waitpid(child, &status, 0);
        EXPECT_TRUE(engine::PersistentStore::instance().open(storePath()));
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

TEST_F(EndGameCommit, ADeathBetweenOrAfterTheWritesKeepsTheOldChapter) {
    for (int dieAfter : {1, 2}) {
        SCOPED_TRACE("died after write " + std::to_string(dieAfter));
        ASSERT_EQ(runChild(dieAfter), 7);
        auto& game = GameController::getInstance();
        EXPECT_EQ(game.getCurrentGameScene(), "1");
        EXPECT_EQ(game.getCurrentGameStepInScene("2"), 5);
    }
}

TEST_F(EndGameCommit, ALivingChildStoresBoth) {
    ASSERT_EQ(runChild(0), 0);
    auto& game = GameController::getInstance();
    EXPECT_EQ(game.getCurrentGameScene(), "2");
    EXPECT_EQ(game.getCurrentGameStepInScene("2"), 0);
}

}  // namespace
}  // namespace screens_test
