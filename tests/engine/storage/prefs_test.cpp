/*
 * Exercises the static settings facade, which forwards to one store shared by the whole process.
 * With no store open, values live in memory until `close` drops them; with one open, they go to
 * its folder and `close` saves them. Opening another folder first saves and releases the current
 * one. Because that state outlives a single test, the fixture closes the facade around each one.
 */
#include "engine/storage/prefs.h"

#include "tests/engine/storage/temp_folder.h"

#include <gtest/gtest.h>

// The fixture is named after the facade so the tests read as sentences about it; it lives
// outside namespace engine so the two names never meet.
namespace {

using engine::PreferenceStore;
using engine::test::TempFolder;

class Prefs : public ::testing::Test {
 protected:
  // Closing before the test as well protects it from a store or in-memory values left by code that
  // ran outside this fixture.
  void SetUp() override { engine::Prefs::close(); }
  void TearDown() override { engine::Prefs::close(); }
};

TEST_F(Prefs, WithoutAnOpenStoreValuesLiveInMemoryUntilClose) {
  // A null store is the normal state here, and the calls below must still work.
  EXPECT_EQ(engine::Prefs::store(), nullptr);
  EXPECT_EQ(engine::Prefs::getInt("TargetFPS", 60), 60);
  engine::Prefs::setInt("TargetFPS", 30);
  engine::Prefs::setFloat("BGM_Play", 0.12f);
  engine::Prefs::setString("Name", "hollow");
  EXPECT_EQ(engine::Prefs::getInt("TargetFPS", 60), 30);
  EXPECT_EQ(engine::Prefs::getFloat("BGM_Play"), 0.12f);
  EXPECT_EQ(engine::Prefs::getString("Name"), "hollow");
  EXPECT_FALSE(engine::Prefs::save()) << "nothing can reach a disk";
  engine::Prefs::close();
  EXPECT_FALSE(engine::Prefs::hasKey("TargetFPS")) << "each test world starts from defaults";
}

TEST_F(Prefs, CallsReachTheOpenedStoreAndCloseSavesThem) {
  TempFolder folder;
  ASSERT_TRUE(engine::Prefs::open(folder.path()));
  ASSERT_NE(engine::Prefs::store(), nullptr);
  EXPECT_EQ(engine::Prefs::store()->directory(), folder.path());
  engine::Prefs::setInt("Hollow_SavedScene", 4);
  engine::Prefs::setFloat("_p_X", 12.5f);
  engine::Prefs::setString("Name", "hollow");
  // Set and deleted before any save, so the key must not turn up after the reopen.
  engine::Prefs::setInt("Doomed", 1);
  engine::Prefs::deleteKey("Doomed");
  EXPECT_TRUE(engine::Prefs::store()->hasUnsavedChanges());
  // There is no explicit save: closing alone has to write the pending values.
  engine::Prefs::close();
  EXPECT_EQ(engine::Prefs::store(), nullptr);

  ASSERT_TRUE(engine::Prefs::open(folder.path()));
  EXPECT_EQ(engine::Prefs::getInt("Hollow_SavedScene"), 4);
  EXPECT_EQ(engine::Prefs::getFloat("_p_X"), 12.5f);
  EXPECT_EQ(engine::Prefs::getString("Name"), "hollow");
  EXPECT_FALSE(engine::Prefs::hasKey("Doomed"));
  engine::Prefs::deleteAll();
  // After the wipe has been saved, the last reopen must find the folder empty of the old keys.
  EXPECT_TRUE(engine::Prefs::save());
  engine::Prefs::close();

  ASSERT_TRUE(engine::Prefs::open(folder.path()));
  EXPECT_FALSE(engine::Prefs::hasKey("Hollow_SavedScene"));
}

TEST_F(Prefs, OpeningAnotherFolderSavesAndClosesTheFirst) {
  TempFolder a;
  TempFolder b;
  ASSERT_TRUE(engine::Prefs::open(a.path()));
  engine::Prefs::setInt("Lan Value", 3);
  ASSERT_TRUE(engine::Prefs::open(b.path()));
  // The second folder is new, so a value found here would have been carried over from the first.
  EXPECT_FALSE(engine::Prefs::hasKey("Lan Value"));
  // The facade still has the other folder open, so this store can be persistent only if the switch
  // released the first lock.
  PreferenceStore direct(a.path());
  EXPECT_TRUE(direct.isPersistent()) << "the first folder's lock was released";
  EXPECT_EQ(direct.getInt("Lan Value"), 3);
}

TEST_F(Prefs, ASecondCopyOpensReadOnlyAndStillAnswers) {
  TempFolder folder;
  // Holds the folder's lock until the test ends, which puts the facade in the place of the second
  // copy.
  PreferenceStore running(folder.path());
  running.setInt("Lan Value", 5);
  ASSERT_TRUE(running.save());

  // False means that changes will not be kept, not that there is no store: a read-only one is in
  // place and answers with the saved values.
  EXPECT_FALSE(engine::Prefs::open(folder.path()));
  ASSERT_NE(engine::Prefs::store(), nullptr);
  EXPECT_EQ(engine::Prefs::store()->mode(), PreferenceStore::Mode::ReadOnly);
  EXPECT_EQ(engine::Prefs::getInt("Lan Value"), 5);
  engine::Prefs::setInt("Lan Value", 7);
  EXPECT_FALSE(engine::Prefs::save());
  engine::Prefs::close();
  // The 7 stayed in the facade's session and never reached the running copy.
  EXPECT_EQ(running.getInt("Lan Value"), 5);
}

}  // namespace
