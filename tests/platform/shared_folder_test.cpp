// Links in a shared folder (sticky and writable by all, as /tmp): a link
// another user planted there never leads a write outside the folder; the
// user's own links, and the folder owner's, are followed as anywhere.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "console/keys.h"
#include "data/rifle_file.h"
#include "load/load_record.h"
#include "platform/printer.h"
#include "platform/program_exit.h"
#include "program/main_menu.h"
#include "screens/database_browser.h"
#include "screens/rifle_information.h"
#include "screens/table_output.h"
#include "support/database_fixture.h"

namespace {

// Two users other than root, under whom these tests run. Ownership is only a number to the kernel,
// so no accounts need to exist.
constexpr uid_t other_user = 65534, third_user = 65533;

// A symbolic link made by owner (root may give it away).
void plant(const std::string& target, const std::string& link, uid_t owner) {
  // lchown changes the link itself, where chown would follow it and give away the target. A failed
  // assertion leaves only this helper, not the test that called it.
  ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0) << link;
  ASSERT_EQ(::lchown(link.c_str(), owner, owner), 0) << link;
}

void make_folder(const std::string& path, mode_t mode, uid_t owner) {
  // The mode is set last and by chmod, because the umask cuts the mode given to mkdir and could
  // take the write bits from 01777.
  ASSERT_EQ(::mkdir(path.c_str(), 0700), 0) << path;
  ASSERT_EQ(::chown(path.c_str(), owner, owner), 0) << path;
  ASSERT_EQ(::chmod(path.c_str(), mode), 0) << path;
}

// Every file under folder with its bytes (a link as where it points).
std::map<std::string, std::string> contents(const std::string& folder) {
  // The map is sorted by path, so two snapshots compare equal whatever order the folder is listed
  // in.
  std::map<std::string, std::string> all;
  for (const auto& e : std::filesystem::recursive_directory_iterator(folder)) {
    const std::string path = e.path().string();
    // A link is recorded by its target and not read through, so a link that was replaced or points
    // to a missing file still shows as what it is.
    all[path] = e.is_symlink() ? "-> " + std::filesystem::read_symlink(e.path()).string()
                               : read_whole_file(path).value_or("<not a file>");
  }
  return all;
}

}  // namespace

class SharedFolder : public DatabaseTest {
 protected:
  // Skipping in SetUp keeps the test body from running, so no link is planted without the right to
  // give it away.
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "a link of another user can only be planted by root (lchown)";
  }
  // The environment belongs to the whole process, so a printer set by one test would otherwise
  // reach the next.
  ~SharedFolder() override { ::unsetenv("VELOCITRA_PRINTER"); }
};

TEST_F(SharedFolder, ALinkIsFollowedAsTheKernelsProtectedSymlinksRuleHasIt) {
  ASSERT_EQ(::mkdir("outside", 0755), 0);
  struct Case {
    const char* what;
    mode_t folder_mode;
    uid_t folder_owner;
    uid_t link_owner;
    bool followed;
  };
  const uid_t me = ::geteuid();
  // A link is refused only if its folder is both sticky and writable by all, and its owner is
  // neither the current user nor the folder's owner. The first two rows meet this; each of the
  // others breaks one part of it.
  const Case cases[] = {
      {"another user's link in a shared folder", 01777, me, other_user, false},
      {"a third user's in a shared folder of another", 01777, other_user, third_user, false},
      {"the user's own link in a shared folder", 01777, me, me, true},
      {"the folder owner's link", 01777, other_user, other_user, true},
      {"writable by all but not sticky", 0777, me, other_user, true},
      {"sticky but writable by its owner alone", 01755, me, other_user, true},
      {"a folder of the user's own", 0755, me, other_user, true},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case has its own folder and target, so one case's write cannot pass for another's.
    const std::string folder = "folder" + std::to_string(++n);
    const std::string target = "outside/target" + std::to_string(n);
    ASSERT_TRUE(write_new_file(target, "old"));
    make_folder(folder, c.folder_mode, c.folder_owner);
    // A relative link is resolved from the folder it lies in, hence the step up before the target.
    plant("../" + target, folder + "/start.up", c.link_owner);
    // Cleared first, so that an error left by an earlier call cannot satisfy the check below.
    errno = 0;
    auto followed = followed_path(folder + "/start.up");
    EXPECT_EQ(followed.has_value(), c.followed);
    if (!c.followed) {
      EXPECT_EQ(errno, foreign_link_error);
    }
    EXPECT_EQ(replace_file(folder + "/start.up", "new"), c.followed);
    EXPECT_EQ(*read_whole_file(target), c.followed ? "new" : "old");
    // lstat looks at the link and not at its target. A replacement renamed over the link would
    // leave a regular file here.
    struct stat st{};
    ASSERT_EQ(::lstat((folder + "/start.up").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link stays";
  }

  // A chain: the user's own link, in a folder of the user's, to a planted one.
  make_folder("shared", 01777, me);
  ASSERT_TRUE(write_new_file("outside/chained", "old"));
  plant("../outside/chained", "shared/planted", other_user);
  ASSERT_EQ(::symlink("shared/planted", "mine"), 0);
  // The first link is acceptable by itself, so the refusal shows that the links it leads to are
  // checked as well.
  EXPECT_FALSE(followed_path("mine"));
  EXPECT_FALSE(replace_file("mine", "new"));
  EXPECT_EQ(*read_whole_file("outside/chained"), "old");
  // A circle ends.
  ASSERT_EQ(::symlink("circle2", "circle1"), 0);
  ASSERT_EQ(::symlink("circle1", "circle2"), 0);
  errno = 0;
  EXPECT_FALSE(followed_path("circle1"));
  // ELOOP is the system's own error for too many links, distinct from the refusal of a foreign
  // one.
  EXPECT_EQ(errno, ELOOP);
  EXPECT_EQ(file_error(foreign_link_error), "Another user's link");
}

TEST_F(SharedFolder, NoWriteOfTheProgramFollowsAPlantedLinkAndNothingChanges) {
  // The current folder is shared; another user's links in it lead to a
  // private folder, to files there and to names not made yet.
  ASSERT_EQ(::chmod(".", 01777), 0);
  ASSERT_EQ(::mkdir("private", 0700), 0);
  // The bytes of the new database are kept for the comparison at the end.
  const std::string records = make_database("private/loads.dta", 3);
  ASSERT_TRUE(write_new_file("private/secret", "secret"));
  plant("private/secret", "start.up", other_user);
  plant("private/secret", "default.log", other_user);
  plant("private/printed", "printer.txt", other_user);
  // The target does not exist yet, so a write through this link would show as a new file in
  // private.
  plant("private/new.dta", "velotra.dta", other_user);
  plant("private/loads.dta", "loads.dta", other_user);
  plant("private/rifle.dbr", "rifle.dbr", other_user);
  // Taken after the last link is planted, so any later difference comes from the program's own
  // calls.
  const auto before = contents(".");

  EXPECT_FALSE(save_startup());
  // errno has to be read before another call can change it.
  EXPECT_EQ(errno, foreign_link_error);
  EXPECT_FALSE(replace_file("default.log", "a table"));
  std::string reason;
  EXPECT_FALSE(append_load("velotra.dta", numbered_load(1), &reason));
  EXPECT_EQ(reason, "Another user's link");
  // The result is dropped on purpose: what matters is that no private/new.dta appears in the final
  // snapshot.
  read_page("velotra.dta", 0);  // which makes a missing database
  EXPECT_FALSE(append_load("loads.dta", numbered_load(4), &reason));
  RemovalResult removed = remove_record("loads.dta", 1);
  EXPECT_EQ(removed.outcome, RemovalResult::failed);
  EXPECT_EQ(removed.reason, "Another user's link");
  EXPECT_FALSE(append_rifle_record("rifle.dbr", RifleRecord{}));
  // Appending nothing would leave the bytes as they are, so only the return value can show this
  // refusal.
  EXPECT_FALSE(append_to_file("rifle.dbr", ""));
  Printer printer;
  EXPECT_FALSE(printer.open());
  EXPECT_EQ(printer.reason(), "Another user's link");
  ::setenv("VELOCITRA_PRINTER", "loads.dta", 1);  // a printer named through the link
  EXPECT_FALSE(printer.open());

  // The snapshot is recursive and so covers private as well as the links themselves.
  EXPECT_EQ(contents("."), before) << "no file more, none less, none changed";
  EXPECT_EQ(*read_whole_file("private/loads.dta"), records);
}

TEST_F(SharedFolder, TheScreensNameTheFileAndWhyAndChangeNothing) {
  ASSERT_EQ(::chmod(".", 01777), 0);
  ASSERT_EQ(::mkdir("private", 0700), 0);
  ASSERT_TRUE(write_new_file("private/secret", "secret"));
  ASSERT_TRUE(write_new_file("private/table", "table"));
  plant("private/secret", "start.up", other_user);
  plant("private/table", "default.log", other_user);
  plant("private/new.dta", "velotra.dta", other_user);
  plant("private/rifle.dbr", "rifle.dbr", other_user);
  const auto before = contents(".");
  // The text of one screen row without the spaces around it. A blank row is handled apart, because
  // substr would throw on a start of npos.
  auto row = [&](int r) {
    std::string t = terminal_.shown.text(r, 12, 56);
    size_t first = t.find_first_not_of(' ');
    return first == std::string::npos ? "" : t.substr(first, t.find_last_not_of(' ') - first + 1);
  };

  table_file_name = "default.log";
  // Keys are queued before the screen is called, since it takes them while it runs.
  terminal_.add_keys({key::enter, 'x'});
  write_table_file();
  EXPECT_EQ(row(13), "UNABLE TO WRITE default.log: Another user's link");

  terminal_.add_keys({ScriptedTerminal::pause, key::enter});
  // The script runs out while the browser still wants a key. The exception ends it there and
  // leaves its message on the screen to be read.
  EXPECT_THROW(database_browser(), ScriptExhausted);
  EXPECT_EQ(row(13), "VELOTRA.DTA is another user's link in a shared folder.");
  EXPECT_EQ(row(14), "Hit any key to continue...");
  // The exception left the browser midway, so its state is cleared before the next screen runs.
  reset_database_state();

  terminal_.add_keys({'y', 'x'});
  rifle_information();
  EXPECT_EQ(row(13), "UNABLE TO CREATE RIFLE.DBR ... nothing was written.");
  EXPECT_EQ(row(14), "RIFLE.DBR is another user's link in a shared folder.");
  EXPECT_EQ(row(15), "Hit any key to continue...");

  terminal_.add_keys({ScriptedTerminal::pause, 'q', 'x'});
  // Quitting leaves the menu by an exception, here after the save of START.UP has been refused and
  // reported.
  EXPECT_THROW(main_menu(), ProgramExit);
  // No key may be left over: the last one answers the message, which shows that the program waited
  // before quitting.
  EXPECT_EQ(terminal_.keys_left(), 0u);
  EXPECT_EQ(row(13), "UNABLE TO WRITE START.UP ... the file is unchanged.");
  EXPECT_EQ(row(14), "START.UP is another user's link in a shared folder.");
  EXPECT_EQ(row(15), "Changes to the load are lost. Hit any key to quit.");

  // One comparison covers the four screens together, so a change made by any of them fails here.
  EXPECT_EQ(contents("."), before);
}
