// Checkpoints: walking into one remembers the level for Continue, on disk at once. The first
// level's checkpoint is entered in a child process that is then killed outright (no exit, no
// save on shutdown), and the store it leaves behind is read back from its SQLite file.
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/storage/preference_store.h"
#include "engine/storage/prefs.h"
#include "engine/testing/world.h"
#include "game/game_types.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kEntered = 1;

// In the child: the real first level; the player is put inside "Checkpoint North" and the
// child reports once the volume has stored the level. Then it waits to be killed.
[[noreturn]] void enterCheckpointAndWait(int reportFd) {
  engine::testing::World::registerTypes(&registerGameTypes);
  auto* w = new engine::testing::World();  // never destroyed: the process is killed
  if (!w->loadScene(2)) ::_exit(2);
  w->step(3);
  engine::GameObject* player = w->engine().findWithTag("Player");
  engine::GameObject* checkpoint = w->find("Checkpoint North");
  if (!player || !checkpoint) ::_exit(3);
  engine::Vector3 at = checkpoint->transform().position();
  player->transform().setPosition({at.x, 0.1f, at.z});
  if (!w->stepUntil([] { return engine::Prefs::hasKey("Hollow_SavedScene"); }, 2.0f)) ::_exit(4);
  int value = kEntered;
  if (::write(reportFd, &value, sizeof value) != sizeof value) ::_exit(5);
  for (;;) ::pause();
}

}  // namespace

TEST(LoadedSaving, ACheckpointSurvivesAKillOfTheGameRightAfterItWasEntered) {
  // The child's temporary data folder is made inside this one, so the parent can find it.
  std::string pattern = (std::filesystem::temp_directory_path() / "hollowrun-kill-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const std::filesystem::path root = pattern;

  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    ::setenv("TMPDIR", root.c_str(), 1);
    enterCheckpointAndWait(fds[1]);
  }
  ::close(fds[1]);
  int value = 0;
  const bool reported = ::read(fds[0], &value, sizeof value) == sizeof value && value == kEntered;
  ::kill(pid, SIGKILL);
  int status = 0;
  ::waitpid(pid, &status, 0);
  ::close(fds[0]);
  ASSERT_TRUE(reported) << "the child ended with status " << status;
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

  std::filesystem::path dataDir;
  for (const auto& entry : std::filesystem::directory_iterator(root))
    if (entry.is_directory()) dataDir = entry.path();
  ASSERT_FALSE(dataDir.empty());
  ASSERT_TRUE(std::filesystem::exists(dataDir / engine::PreferenceStore::kFileName));
  {
    engine::PreferenceStore store(dataDir);
    ASSERT_TRUE(store.isPersistent());
    EXPECT_EQ(store.getInt("Hollow_SavedScene"), 2) << "the first level is build index 2";
  }
  std::filesystem::remove_all(root);
}

TEST(LoadedSaving, OnlyThePlayerEnteringStoresTheLevel) {
  engine::testing::World::registerTypes(&registerGameTypes);
  for (const char* tag : {"Player", "Enemy Skeleton", "METAL"}) {
    engine::testing::World w;
    ASSERT_TRUE(w.loadSceneJson(R"({"objects": [
      {"name": "Checkpoint", "components": [{"type": "BoxCollider", "isTrigger": true, "size": [4, 4, 4]},
                                            {"type": "LoadedSaving"}]},
      {"name": "Walker", "tag": ")" +
                                std::string(tag) + R"(", "transform": {"position": [10, 0, 0]},
       "components": [{"type": "SphereCollider", "radius": 0.4}, {"type": "Rigidbody", "useGravity": false}]}]})"));
    w.step();
    w.find("Walker")->transform().setPosition({0, 0, 0});
    w.stepSeconds(0.2f);
    EXPECT_EQ(engine::Prefs::hasKey("Hollow_SavedScene"), std::string(tag) == "Player") << tag;
    EXPECT_EQ(engine::Prefs::getInt("Hollow_SavedScene"), std::string(tag) == "Player" ? -1 : 0)
        << "a fixture scene has no build index";
  }
}
