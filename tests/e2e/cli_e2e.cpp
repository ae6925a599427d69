// The command line of the real program, run from a shell as a script would:
// no terminal, TERM unset, stdin and stdout redirected.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "e2e/e2e_helpers.h"

namespace {

struct ShellRun {
  int status = -1;
  std::string out;
  std::string err;
};

ShellRun run_in(const std::string& dir, const std::string& args, const std::string& env = "",
                const std::string& input = "/dev/null") {
  std::string command = "cd '" + dir + "' && env -u TERM " + env + " timeout 10 " + VELOCITRA_BINARY + " " + args +
                        " <" + input + " >cli.out 2>cli.err";
  int rc = std::system(command.c_str());
  ShellRun r;
  r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  r.out = read_bytes(dir + "/cli.out");
  r.err = read_bytes(dir + "/cli.err");
  std::filesystem::remove(dir + "/cli.out");
  std::filesystem::remove(dir + "/cli.err");
  return r;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

}  // namespace

TEST(CommandLineE2E, HelpVersionAndUnknownOptionsWithoutATerminal) {
  std::string dir = make_run_folder(false);
  ShellRun help = run_in(dir, "--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.err, "");
  EXPECT_EQ(help.out.substr(0, 12), "VELOCITRA II");
  EXPECT_EQ(run_in(dir, "-h").out, help.out);

  ShellRun version = run_in(dir, "--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.err, "");
  EXPECT_EQ(lines_of(version.out).size(), 5u);
  EXPECT_EQ(lines_of(version.out)[0], "velocitra (VELOCITRA II) 0.3f");

  ShellRun bogus = run_in(dir, "--bogus -d");
  EXPECT_EQ(bogus.status, 2);
  EXPECT_EQ(bogus.out, "");
  EXPECT_EQ(bogus.err, "velocitra: unknown option --bogus (velocitra --help lists the options)\n");

  ShellRun missing = run_in(dir, "--table");
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.out, "");
  EXPECT_EQ(missing.err, "velocitra: cannot read start.up: No such file or directory\n");
  EXPECT_TRUE(std::filesystem::is_empty(dir));
  std::filesystem::remove_all(dir);
}

TEST(CommandLineE2E, TableAgreesWithTheMainScreen) {
  std::string dir = make_run_folder();
  ShellRun table = run_in(dir, "--table");
  ASSERT_EQ(table.status, 0) << table.err;
  auto lines = lines_of(table.out);
  ASSERT_EQ(lines.size(), 12u);
  TmuxSession t(dir);
  to_main_screen(t);
  t.capture();
  for (int i = 0; i < 12; ++i) EXPECT_EQ(lines[i], t.line(7 + i));
  t.send("q");
  EXPECT_EQ(t.wait_exit(), 0);
  std::filesystem::remove_all(dir);
}

TEST(CommandLineE2E, OutputsLeaveTheFolderAsItWas) {
  std::string dir = make_run_folder();
  std::string startup = read_bytes(dir + "/start.up");
  auto modified = std::filesystem::last_write_time(dir + "/start.up");

  ShellRun csv = run_in(dir, "--csv --step 100 --set temperature=20 --set wind_speed=10");
  EXPECT_EQ(csv.status, 0) << csv.err;
  auto rows = lines_of(csv.out);
  ASSERT_EQ(rows.size(), 12u);
  EXPECT_EQ(rows[0].substr(0, 22), "range_yd,velocity_fps,");
  EXPECT_EQ(rows[11].substr(0, 5), "1000,");

  ShellRun card = run_in(dir, "--card --click 0.1mil --step 100 --to 600");
  EXPECT_EQ(card.status, 0) << card.err;
  EXPECT_EQ(lines_of(card.out).size(), 5u + 6u + 1u);
  EXPECT_EQ(card.out.find('\r'), std::string::npos);

  ShellRun printed = run_in(dir, "--card --click 0.1mil --step 100 --to 600 --printer",
                       "VELOCITRA_PRINTER='" + dir + "/card.prn'");
  EXPECT_EQ(printed.status, 0) << printed.err;
  EXPECT_EQ(printed.out, "");
  std::string prn = read_bytes(dir + "/card.prn");
  std::filesystem::remove(dir + "/card.prn");
  EXPECT_EQ(lines_of(prn).size(), 12u);
  EXPECT_EQ(prn.substr(prn.size() - 2), "\r\n");

  ShellRun refused = run_in(dir, "--json --set altitude=6,000");
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.out, "");
  EXPECT_EQ(lines_of(refused.err).size(), 1u);

  EXPECT_EQ(read_bytes(dir + "/start.up"), startup);
  EXPECT_EQ(std::filesystem::last_write_time(dir + "/start.up"), modified);
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"start.up"});
  std::filesystem::remove_all(dir);
}

TEST(CommandLineE2E, InitWritesTheExampleLoadThatTheFullScreenThenShows) {
  std::string dir = make_run_folder(false);
  ShellRun init = run_in(dir, "--init");
  EXPECT_EQ(init.status, 0) << init.err;
  EXPECT_EQ(init.err, "");
  EXPECT_EQ(init.out, "Wrote start.up, the example load (.308 Win. Spitzer Boat Tail, 150 grain).\n");
  EXPECT_EQ(read_bytes(dir + "/start.up"), read_bytes(std::string(VELOCITRA_EXAMPLES) + "/start.up"));
  EXPECT_EQ(std::filesystem::status(dir + "/start.up").permissions() & std::filesystem::perms::owner_write,
            std::filesystem::perms::owner_write);
  {
    TmuxSession t(dir);
    to_main_screen(t);
    t.capture();
    EXPECT_EQ(t.line(3), "                 │  .308 Win. Spitzer Boat Tail  150 Grain  │██");
    t.send("q");
    EXPECT_EQ(t.wait_exit(), 0);
  }
  std::filesystem::remove_all(dir);
}

TEST(CommandLineE2E, InitNeverWritesOverALoadOrBesideIt) {
  struct Case {
    const char* name;    // what is there before
    const char* args;
    int status;
    const char* says;
  };
  const Case cases[] = {
      {"start.up", "--init", 1, "velocitra: start.up already exists here; --init never writes over it\n"},
      {"START.UP", "--init", 1, "velocitra: START.UP already exists here; --init never writes over it\n"},
      {"link", "--init", 1, "velocitra: start.up already exists here; --init never writes over it\n"},
      {"", "--init --table", 2, "velocitra: --init takes no other option\n"},
      {"", "--table --init", 2, "velocitra: --init takes no other option\n"},
  };
  for (const Case& c : cases) {
    std::string dir = make_run_folder(false);
    const std::string name = c.name;
    // A link to nowhere: creating start.up would make its target.
    if (name == "link") {
      std::filesystem::create_symlink(dir + "/elsewhere.up", dir + "/start.up");
    } else if (!name.empty()) {
      std::ofstream(dir + "/" + name) << "mine";
    }
    ShellRun r = run_in(dir, c.args);
    EXPECT_EQ(r.status, c.status) << c.name << " " << c.args;
    EXPECT_EQ(r.out, "") << c.name << " " << c.args;
    EXPECT_EQ(r.err, c.says) << c.name << " " << c.args;
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
    EXPECT_EQ(names, name.empty() ? std::vector<std::string>{} : std::vector<std::string>{name == "link" ? "start.up" : name})
        << c.name << " " << c.args;
    if (!name.empty() && name != "link") {
      EXPECT_EQ(read_bytes(dir + "/" + name), "mine");
    }
    std::filesystem::remove_all(dir);
  }
}

TEST(CommandLineE2E, ValuesAndLoadsThatCannotBeUsedAreRefused) {
  std::string dir = make_run_folder();
  // An unset shell variable leaves an empty value, no number.
  ShellRun unset = run_in(dir, "--card --set temperature=$no_such_variable");
  EXPECT_EQ(unset.status, 2);
  EXPECT_EQ(unset.out, "");
  EXPECT_NE(unset.err.find("--set temperature=: not a number"), std::string::npos) << unset.err;

  ShellRun barrel = run_in(dir, "--csv --set barrel_length=-1");
  EXPECT_EQ(barrel.status, 2);
  EXPECT_NE(barrel.err.find("barrel_length takes 1 to 60 in"), std::string::npos) << barrel.err;

  ShellRun escaped = run_in(dir, "--csv --set \"cartridge_name=$(printf '\\033[2J')\"");
  EXPECT_EQ(escaped.status, 2);
  EXPECT_EQ(escaped.err.find('\x1b'), std::string::npos);
  EXPECT_NE(escaped.err.find("cartridge_name=\\x1b[2J"), std::string::npos) << escaped.err;

  std::string noise;
  for (int i = 0; i < 94; ++i) noise += static_cast<char>((i * 151 + 7) % 256);
  write_bytes(dir + "/noise.up", noise);
  ShellRun damaged = run_in(dir, "--csv --load noise.up");
  EXPECT_EQ(damaged.status, 1);
  EXPECT_EQ(damaged.out, "");
  EXPECT_NE(damaged.err.find("cannot compute the load in noise.up: "), std::string::npos) << damaged.err;
  EXPECT_EQ(lines_of(damaged.err).size(), 1u);
  for (char c : damaged.err) EXPECT_TRUE(c == '\n' || static_cast<unsigned char>(c) >= 0x20) << int(c);

  write_bytes(dir + "/long.up", read_bytes(dir + "/start.up") + "x");
  ShellRun long_file = run_in(dir, "--csv --load long.up");
  EXPECT_EQ(long_file.status, 1);
  EXPECT_EQ(long_file.err, "velocitra: long.up is not a load file: it holds 95 bytes, a load is 94\n");
  std::filesystem::remove_all(dir);
}

TEST(CommandLineE2E, AReaderThatClosesThePipeEndsItAsItEndsCat) {
  std::string dir = make_run_folder();
  // Far more than a pipe holds, so the program is still writing when head ends.
  std::string command = "cd '" + dir + "' && env -u TERM sh -c '{ timeout 10 " + VELOCITRA_BINARY +
                        " --csv --step 1 --to 10000 2>err; echo $? >status; } | head -1 >first'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(read_bytes(dir + "/first").substr(0, 9), "range_yd,");
  EXPECT_EQ(read_bytes(dir + "/err"), "");
  EXPECT_EQ(read_bytes(dir + "/status"), "141\n");  // SIGPIPE, as cat ends
  std::filesystem::remove_all(dir);
}

TEST(CommandLineE2E, TheManualPassesMandocsLint) {
  if (std::system("command -v mandoc >/dev/null") != 0) GTEST_SKIP() << "mandoc is not installed";
  std::string manual = std::filesystem::path(VELOCITRA_EXAMPLES).parent_path() / "velocitra.1";
  EXPECT_EQ(run_command("mandoc -T lint -W warning '" + manual + "' 2>&1"), "");
}

TEST(CommandLineE2E, ALoadOnStandardInputMetricRowsAndRangesOfOnesOwn) {
  std::string dir = make_run_folder();
  ShellRun piped = run_in(dir, "--csv --load -", "", "start.up");
  EXPECT_EQ(piped.status, 0) << piped.err;
  EXPECT_EQ(piped.out, run_in(dir, "--csv").out);

  write_bytes(dir + "/long.up", read_bytes(dir + "/start.up") + "more");
  const struct {
    const char* input;
    const char* says;
  } refused[] = {
      {"/dev/null", "velocitra: standard input is not a load file: it holds 0 bytes, a load is 94\n"},
      {"long.up", "velocitra: standard input is not a load file: it holds more than 94 bytes, a load is 94\n"},
  };
  for (const auto& r : refused) {
    ShellRun run = run_in(dir, "--table --load -", "", r.input);
    EXPECT_EQ(run.status, 1) << r.input;
    EXPECT_EQ(run.out, "") << r.input;
    EXPECT_EQ(run.err, r.says);
  }

  // Through pipes, as a script has it.
  std::string first = run_command("cd '" + dir + "' && cat start.up | timeout 10 " + VELOCITRA_BINARY +
                                  " --csv --load - --units metric --ranges 100,412.5 | head -2");
  EXPECT_EQ(first, "range_m,velocity_mps,energy_j,time_s,drop_cm,path_cm,drift_cm,path_moa,path_mil,drift_moa,"
                   "drift_mil\n100,784.2326056,2988.955222,0.1218421706,-7.058706554,-0.28222644,0,-0.09702230325,"
                   "-0.02822264399,0,0\n");
  ShellRun card = run_in(dir, "--card --units metric --ranges 100,200,300");
  EXPECT_EQ(card.status, 0) << card.err;
  EXPECT_EQ(lines_of(card.out).size(), 5u + 3u + 1u);

  // A terminal on standard input is refused at once, not waited on.
  TmuxSession t(dir, "--csv --load -", "", "tmux-256color", "echo status $?; sleep 5");
  EXPECT_TRUE(t.wait_for("status 1"));
  EXPECT_NE(t.capture().find("--load - reads a load from standard input, which is a terminal"), std::string::npos)
      << t.capture();
  std::filesystem::remove_all(dir);
}

TEST(CommandLineE2E, AScriptKeepsItsLoadsAsTextAndReadsThemThroughPipes) {
  std::string dir = make_run_folder();
  const std::string velocitra = std::string("cd '") + dir + "' && timeout 10 " + VELOCITRA_BINARY;
  // A metric user's load, written as text, read back through <(...), a pipe
  // on /dev/stdin and a FIFO, saved as a record and added to a database.
  ShellRun printed = run_in(dir, "--print-load --units metric --set muzzle_velocity=792.48 --set zero_range=91.44");
  ASSERT_EQ(printed.status, 0) << printed.err;
  write_bytes(dir + "/metric.load", printed.out);
  ShellRun csv = run_in(dir, "--csv --load metric.load");
  ASSERT_EQ(csv.status, 0) << csv.err;
  EXPECT_EQ(run_command("bash -c \"" + velocitra + " --csv --load <(cat metric.load)\""), csv.out);
  EXPECT_EQ(run_command("cat '" + dir + "/metric.load' | (" + velocitra + " --csv --load /dev/stdin)"), csv.out);
  EXPECT_EQ(run_command(velocitra + " --csv --load - < metric.load"), csv.out);
  EXPECT_EQ(run_command(std::string("cd '") + dir + "' && mkfifo load.fifo && (cat metric.load > load.fifo &) && " +
                        "timeout 10 " + VELOCITRA_BINARY + " --csv --load load.fifo"),
            csv.out);

  ShellRun too_fine = run_in(dir, "--save start.up --units metric --load metric.load --set temperature=12");
  EXPECT_EQ(too_fine.status, 1);
  EXPECT_NE(too_fine.err.find("temperature 53.6 does not fit its slot of 3 characters in the load record; the "
                              "nearest that fits is 54"),
            std::string::npos)
      << too_fine.err;
  EXPECT_EQ(run_in(dir, "--save start.up --load metric.load").status, 0);
  EXPECT_EQ(run_in(dir, "--csv").out, csv.out);
  EXPECT_EQ(run_in(dir, "--db velotra.dta --add").out, "1\n");
  EXPECT_EQ(run_in(dir, "--csv --db velotra.dta --record 1").out, csv.out);

  // A database must be a file that can be locked: never a pipe.
  std::string piped = run_command("bash -c \"" + velocitra + " --list <(cat velotra.dta) 2>&1; echo status \\$?\"");
  EXPECT_NE(piped.find("status 1"), std::string::npos) << piped;
  EXPECT_NE(piped.find("is a pipe: a database must be a file that can be locked"), std::string::npos) << piped;
  std::filesystem::remove_all(dir);
}
