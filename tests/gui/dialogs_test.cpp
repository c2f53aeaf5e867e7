// The GTK dialogs of both programs, opened for real on the test's own X
// server (no window manager) and looked into from inside while they wait for
// the user.
#include <gtest/gtest.h>
// After the test framework: X11's headers define None and Bool as macros.
#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/end_signal_watch.h"
#include "platform/file_dialog.h"
#include "platform/message_box.h"
#include "platform/modal_dialog.h"

namespace fs = std::filesystem;

namespace {

// GTK keeps the file chooser's settings and the recent files below the
// user's folders: the tests give it a scratch home of its own. It goes when
// the process ends, which a death test's child does through exit.
fs::path scratchHome;

void RemoveScratchHome() { fs::remove_all(scratchHome); }

class ScratchHome : public testing::Environment {
 public:
  void SetUp() override {
    scratchHome = fs::temp_directory_path() / ("dialogs-test-home-" + std::to_string(getpid()));
    fs::create_directories(scratchHome);
    std::atexit(RemoveScratchHome);
    setenv("HOME", scratchHome.c_str(), 1);
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) unsetenv(name);
  }
};
testing::Environment* const kScratchHome = testing::AddGlobalTestEnvironment(new ScratchHome);

// Leaves the dialog open after the look.
constexpr int kLeaveOpen = GTK_RESPONSE_NONE;

// Runs `look` on the dialog of the given type once it is open and ready,
// then answers it with `response`. The dialogs run GLib's main loop, so a
// timeout reaches them. A dialog not ready within 30 s is cancelled unseen.
struct Visit {
  GType type;
  std::function<void(GtkWidget*)> look;
  int response;
  std::function<bool(GtkWidget*)> ready = [](GtkWidget*) { return true; };
  bool seen = false;
  int polls = 0;
};

gboolean VisitDialog(gpointer data) {
  auto* visit = static_cast<Visit*>(data);
  GList* windows = gtk_window_list_toplevels();
  GtkWidget* dialog = nullptr;
  for (GList* at = windows; at; at = at->next) {
    if (G_TYPE_CHECK_INSTANCE_TYPE(at->data, visit->type) &&
        gtk_widget_get_mapped(GTK_WIDGET(at->data))) {
      dialog = GTK_WIDGET(at->data);
    }
  }
  g_list_free(windows);
  const bool late = ++visit->polls > 1500;
  if (!dialog || (!visit->ready(dialog) && !late)) return TRUE;  // not yet
  if (!late) {
    visit->seen = true;
    visit->look(dialog);
  }
  if (late) {
    gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL);
  } else if (visit->response != kLeaveOpen) {
    gtk_dialog_response(GTK_DIALOG(dialog), visit->response);
  }
  return FALSE;
}

std::string TextProperty(GtkWidget* widget, const char* name) {
  gchar* text = nullptr;
  g_object_get(widget, name, &text, nullptr);
  std::string result = text ? text : "";
  g_free(text);
  return result;
}

void KeepResponse(GtkDialog*, gint response, gpointer kept) { *static_cast<gint*>(kept) = response; }

TEST(MessageBox, ShowsItsTextExactlyWithItsCaptionAndIconModallyAndClosesOnOk) {
  for (const std::string text :
       {"Package games///R@ID Demo.zip has been created.", "@", "There are only 3 Songs!",
        "<b>bold</b> & 100% @@ %s"}) {
    gint answered = GTK_RESPONSE_NONE;
    Visit visit{GTK_TYPE_MESSAGE_DIALOG,
                [&](GtkWidget* box) {
                  g_signal_connect(box, "response", G_CALLBACK(KeepResponse), &answered);
                  EXPECT_EQ(TextProperty(box, "text"), text);
                  EXPECT_EQ(std::string(gtk_window_get_title(GTK_WINDOW(box))), "Tarnwick Application");
                  EXPECT_TRUE(gtk_window_get_modal(GTK_WINDOW(box)));
                  int type = -1;
                  GtkWidget* image = nullptr;
                  g_object_get(box, "message-type", &type, "image", &image, nullptr);
                  EXPECT_EQ(type, GTK_MESSAGE_INFO);
                  // The information icon, drawn from the icon theme.
                  ASSERT_TRUE(image && GTK_IS_IMAGE(image));
                  const gchar* icon = nullptr;
                  gtk_image_get_icon_name(GTK_IMAGE(image), &icon, nullptr);
                  EXPECT_STREQ(icon, "dialog-information");
                  EXPECT_TRUE(gtk_widget_get_mapped(image));
                  EXPECT_TRUE(gtk_icon_theme_has_icon(gtk_icon_theme_get_default(), "dialog-information"));
                  g_object_unref(image);
                },
                GTK_RESPONSE_OK};
    g_timeout_add(20, VisitDialog, &visit);
    ShowInformationBox("Tarnwick Application", text);
    EXPECT_TRUE(visit.seen) << text;
    EXPECT_EQ(answered, GTK_RESPONSE_OK) << text;
  }
}

class FileDialog : public testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() / ("dialogs-test-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (const char* name : {"one.d64", "TWO.D64", "prog.prg", "notes.txt"}) {
      std::ofstream(folder / name) << name;
    }
  }
  void TearDown() override { fs::remove_all(folder); }
  fs::path folder;
};

// Whether the file type lists a file of that name.
bool Lists(GtkFileFilter* type, const char* name) {
  GtkFileFilterInfo info{};
  info.contains = static_cast<GtkFileFilterFlags>(GTK_FILE_FILTER_DISPLAY_NAME | GTK_FILE_FILTER_FILENAME);
  info.display_name = name;
  info.filename = name;
  return gtk_file_filter_filter(type, &info);
}

// GTK goes to the start folder in the background.
bool InAFolder(GtkWidget* dialog) {
  gchar* folderNow = gtk_file_chooser_get_current_folder(GTK_FILE_CHOOSER(dialog));
  g_free(folderNow);
  return folderNow != nullptr;
}

TEST_F(FileDialog, OffersTheFilterGroupsByTheirDescriptionsAndListsTheirFilesInAnyCase) {
  std::vector<std::string> names;
  GtkFileFilter* chosenType = nullptr;
  std::string current;
  Visit visit{GTK_TYPE_FILE_CHOOSER_DIALOG,
              [&](GtkWidget* dialog) {
                GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
                GSList* filters = gtk_file_chooser_list_filters(chooser);
                for (GSList* at = filters; at; at = at->next) {
                  names.emplace_back(gtk_file_filter_get_name(GTK_FILE_FILTER(at->data)));
                }
                g_slist_free(filters);
                // Kept past the dialog, as GTK itself may keep a file type.
                chosenType = GTK_FILE_FILTER(g_object_ref(gtk_file_chooser_get_filter(chooser)));
                gchar* folderNow = gtk_file_chooser_get_current_folder(chooser);
                current = folderNow ? folderNow : "";
                g_free(folderNow);
              },
              GTK_RESPONSE_CANCEL, InAFolder};
  g_timeout_add(20, VisitDialog, &visit);
  const std::string chosen = AskOpenFile(
      "", "All (.d64 .prg .crt):d64,prg,crt;D64 Diskimage (.d64):d64;Executables (.prg):prg;"
          "Cartridges (.crt):crt",
      folder.string());
  ASSERT_TRUE(visit.seen);
  EXPECT_EQ(chosen, "");  // cancelled
  // The groups as written, and no "all files" type beside them.
  EXPECT_EQ(names, (std::vector<std::string>{"All (.d64 .prg .crt)", "D64 Diskimage (.d64)",
                                             "Executables (.prg)", "Cartridges (.crt)"}));
  EXPECT_EQ(current, folder.string());
  // The first group is chosen, and still lists its files after the dialog has gone.
  ASSERT_NE(chosenType, nullptr);
  EXPECT_STREQ(gtk_file_filter_get_name(chosenType), "All (.d64 .prg .crt)");
  EXPECT_TRUE(Lists(chosenType, "one.d64"));
  EXPECT_TRUE(Lists(chosenType, "TWO.D64"));
  EXPECT_TRUE(Lists(chosenType, "prog.prg"));
  EXPECT_FALSE(Lists(chosenType, "notes.txt"));
  g_object_unref(chosenType);
}

// What the dialog returns for each answer, with a listed file selected.
struct AnswerCase {
  const char* name;
  int response;
  bool returnsTheFile;
};

const AnswerCase kAnswerCases[] = {
    {"Open", GTK_RESPONSE_ACCEPT, true},
    {"Cancel", GTK_RESPONSE_CANCEL, false},
    {"the close box", GTK_RESPONSE_DELETE_EVENT, false},
};

TEST_F(FileDialog, ReturnsTheSelectedFileAsAFullPathOnOpenOnly) {
  // The one file the type lists: GTK selects it itself, as the list's first
  // row, once the folder has loaded. A selection made earlier may not last.
  const std::string file = (folder / "prog.prg").string();
  for (const AnswerCase& c : kAnswerCases) {
    SCOPED_TRACE(c.name);
    Visit visit{GTK_TYPE_FILE_CHOOSER_DIALOG, [](GtkWidget*) {}, c.response, [&](GtkWidget* dialog) {
                  gchar* selected = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog));
                  const bool ready = selected && file == selected;
                  g_free(selected);
                  return ready;
                }};
    g_timeout_add(20, VisitDialog, &visit);
    const std::string chosen = AskOpenFile("", "Executables (.prg):prg", folder.string());
    ASSERT_TRUE(visit.seen);
    EXPECT_EQ(chosen, c.returnsTheFile ? file : "");
  }
}

// Where a window's client area lies on the screen.
GdkRectangle ScreenArea(GdkWindow* window) {
  GdkRectangle area{};
  gdk_window_get_origin(window, &area.x, &area.y);
  area.width = gdk_window_get_width(window);
  area.height = gdk_window_get_height(window);
  return area;
}

Window FocusedWindow() {
  Window focused = 0;
  int revert = 0;
  XGetInputFocus(GDK_DISPLAY_XDISPLAY(gdk_display_get_default()), &focused, &revert);
  return focused;
}

// An owner window of the test's own, placed where the case says and holding
// the keyboard, as the programs' windows do.
class Owner {
 public:
  explicit Owner(GdkRectangle area) : window_(gtk_window_new(GTK_WINDOW_TOPLEVEL)) {
    gtk_window_set_default_size(GTK_WINDOW(window_), area.width, area.height);
    gtk_window_move(GTK_WINDOW(window_), area.x, area.y);
    gtk_widget_show(window_);
    gdk_window_focus(gtk_widget_get_window(window_), GDK_CURRENT_TIME);
    const gint64 end = g_get_monotonic_time() + 30 * G_USEC_PER_SEC;
    while (FocusedWindow() != Id() && g_get_monotonic_time() < end) g_main_context_iteration(nullptr, FALSE);
  }
  ~Owner() { gtk_widget_destroy(window_); }
  Owner(const Owner&) = delete;
  Owner& operator=(const Owner&) = delete;

  DialogOwner Id() const { return gdk_x11_window_get_xid(gtk_widget_get_window(window_)); }
  GdkRectangle Area() const { return ScreenArea(gtk_widget_get_window(window_)); }

 private:
  GtkWidget* window_;
};

enum class Kind { kMessageBox, kFileDialog };

struct PlacementCase {
  const char* name;
  Kind kind;
  GdkRectangle owner;
};

// The test's screen is 1280 x 1024.
const PlacementCase kPlacementCases[] = {
    {"box over a small owner", Kind::kMessageBox, {100, 150, 400, 300}},
    {"box over an owner half off the bottom right", Kind::kMessageBox, {1100, 900, 400, 300}},
    {"box over an owner half off the top left", Kind::kMessageBox, {-300, -250, 400, 300}},
    {"file dialog over the loader's window", Kind::kFileDialog, {160, 128, 960, 768}},
    {"file dialog over an owner at the right edge", Kind::kFileDialog, {900, 200, 330, 660}},
};

int Clamp(int value, int low, int high) { return std::max(low, std::min(value, high)); }

TEST(DialogPlacement, CentredOverTheOwnerOnScreenWithTheKeyboardWhichGoesBackAfterwards) {
  ASSERT_TRUE(StartGtk());
  const std::string folder = fs::temp_directory_path().string();
  for (const PlacementCase& c : kPlacementCases) {
    SCOPED_TRACE(c.name);
    const Owner owner(c.owner);
    ASSERT_EQ(FocusedWindow(), owner.Id());
    GdkRectangle ownerArea{}, dialogArea{};
    Visit visit{c.kind == Kind::kMessageBox ? GTK_TYPE_MESSAGE_DIALOG : GTK_TYPE_FILE_CHOOSER_DIALOG,
                [&](GtkWidget* dialog) {
                  ownerArea = owner.Area();
                  dialogArea = ScreenArea(gtk_widget_get_window(dialog));
                },
                GTK_RESPONSE_CANCEL,
                // Open once it has the keyboard.
                [](GtkWidget* dialog) {
                  return FocusedWindow() == gdk_x11_window_get_xid(gtk_widget_get_window(dialog)) &&
                         (!GTK_IS_FILE_CHOOSER(dialog) || InAFolder(dialog));
                }};
    g_timeout_add(20, VisitDialog, &visit);
    if (c.kind == Kind::kMessageBox) {
      ShowInformationBox("Corvinel", "Please load a game first!", owner.Id());
    } else {
      AskOpenFile("", "zip", folder, owner.Id());
    }
    ASSERT_TRUE(visit.seen) << "the dialog never had the keyboard";
    EXPECT_EQ(FocusedWindow(), owner.Id()) << "the owner lacks the keyboard afterwards";
    const int centreX = ownerArea.x + (ownerArea.width - dialogArea.width) / 2;
    const int centreY = ownerArea.y + (ownerArea.height - dialogArea.height) / 2;
    EXPECT_EQ(dialogArea.x, Clamp(centreX, 0, 1280 - dialogArea.width));
    EXPECT_EQ(dialogArea.y, Clamp(centreY, 0, 1024 - dialogArea.height));
  }
}

// The owner's toolkit drops what reached the owner while the dialog was open
// before the owner has the keyboard again: a
// key or click that comes once the owner holds the keyboard is kept.
TEST(DialogPlacement, OwnersInputIsDroppedBeforeTheKeyboardGoesBack) {
  ASSERT_TRUE(StartGtk());
  const std::string folder = fs::temp_directory_path().string();
  for (const Kind kind : {Kind::kMessageBox, Kind::kFileDialog}) {
    SCOPED_TRACE(kind == Kind::kMessageBox ? "box" : "file dialog");
    const Owner owner({160, 128, 960, 768});
    Visit visit{kind == Kind::kMessageBox ? GTK_TYPE_MESSAGE_DIALOG : GTK_TYPE_FILE_CHOOSER_DIALOG,
                [](GtkWidget*) {}, GTK_RESPONSE_CANCEL,
                [](GtkWidget* dialog) {
                  return FocusedWindow() == gdk_x11_window_get_xid(gtk_widget_get_window(dialog));
                }};
    g_timeout_add(20, VisitDialog, &visit);
    int drops = 0;
    Window focusedAtDrop = 0;
    const auto drop = [&] {
      ++drops;
      focusedAtDrop = FocusedWindow();
    };
    if (kind == Kind::kMessageBox) {
      ShowInformationBox("Corvinel", "Please load a game first!", owner.Id(), drop);
    } else {
      AskOpenFile("", "zip", folder, owner.Id(), drop);
    }
    ASSERT_TRUE(visit.seen);
    EXPECT_EQ(drops, 1);
    EXPECT_NE(focusedAtDrop, owner.Id()) << "the owner had the keyboard before its input was dropped";
    EXPECT_EQ(FocusedWindow(), owner.Id());
  }
}

// SIGTERM and SIGINT and the dialogs: the program's own handler runs once,
// a dialog open at the time closes as cancelled, and no later dialog shows.
// Each case runs in a process of its own, since that last rule lasts for the
// process.
enum class Moment {
  kWhileOpen,    // raised from inside the open dialog; GTK's start put the watch in place
  kBeforeAsked,  // raised before GTK starts, the watch having been put in place twice
};

struct SignalCase {
  int signal;
  Kind kind;
  Moment moment;
};

class EndSignal : public testing::TestWithParam<SignalCase> {};

volatile sig_atomic_t handledSignals = 0;
void CountSignal(int) { handledSignals = handledSignals + 1; }

// Opens the dialog; true when it returned cancelled.
bool OpenDialog(Kind kind) {
  if (kind == Kind::kMessageBox) {
    ShowInformationBox("Corvinel", "Please load a game first!");
    return true;
  }
  return AskOpenFile("", "zip", fs::temp_directory_path().string()).empty();
}

// Runs the case and ends the process: code 0 when everything went as it should.
[[noreturn]] void ExitWithTheOutcome(const SignalCase& c) {
  struct sigaction action {};
  action.sa_handler = CountSignal;
  sigaction(c.signal, &action, nullptr);
  const GType type = c.kind == Kind::kMessageBox ? GTK_TYPE_MESSAGE_DIALOG : GTK_TYPE_FILE_CHOOSER_DIALOG;
  bool openOutcome = true;
  if (c.moment == Moment::kWhileOpen) {
    Visit open{type, [&](GtkWidget*) { raise(c.signal); }, kLeaveOpen};
    g_timeout_add(20, VisitDialog, &open);
    openOutcome = OpenDialog(c.kind) && open.seen;
  } else {
    WatchEndSignals();
    WatchEndSignals();
    raise(c.signal);
  }
  // The next one returns at once: nothing shows for the visit to answer.
  Visit later{type, [](GtkWidget*) {}, GTK_RESPONSE_CANCEL};
  g_timeout_add(20, VisitDialog, &later);
  const bool laterCancelled = OpenDialog(c.kind);
  std::exit(openOutcome && handledSignals == 1 && laterCancelled && !later.seen ? 0 : 1);
}

TEST_P(EndSignal, ClosesTheDialogAfterTheProgramsHandlerAndShowsNoLaterOne) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(ExitWithTheOutcome(GetParam()), testing::ExitedWithCode(0), "");
}

std::vector<SignalCase> SignalCases() {
  std::vector<SignalCase> cases;
  for (const int signal : {SIGTERM, SIGINT}) {
    for (const Kind kind : {Kind::kMessageBox, Kind::kFileDialog}) {
      for (const Moment moment : {Moment::kWhileOpen, Moment::kBeforeAsked}) {
        cases.push_back({signal, kind, moment});
      }
    }
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Dialogs, EndSignal, testing::ValuesIn(SignalCases()),
                         [](const testing::TestParamInfo<SignalCase>& info) {
                           return std::string(info.param.signal == SIGTERM ? "Term" : "Int") +
                                  (info.param.moment == Moment::kWhileOpen ? "While" : "Before") +
                                  (info.param.kind == Kind::kMessageBox ? "ABox" : "AFileDialog");
                         });

}  // namespace
