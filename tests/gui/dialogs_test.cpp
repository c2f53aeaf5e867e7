// The GTK dialogs of both programs, opened for real on the test's own X
// server and looked into from inside while they wait for the user.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/file_dialog.h"
#include "platform/message_box.h"

namespace fs = std::filesystem;

namespace {

// Runs `look` on the dialog of the given type once it is open and ready,
// then answers it with `response`. The dialogs run GLib's main loop, so a
// timeout reaches them.
struct Visit {
  GType type;
  std::function<void(GtkWidget*)> look;
  int response;
  std::function<bool(GtkWidget*)> ready = [](GtkWidget*) { return true; };
  bool seen = false;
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
  if (!dialog || !visit->ready(dialog)) return TRUE;  // not yet
  visit->seen = true;
  visit->look(dialog);
  gtk_dialog_response(GTK_DIALOG(dialog), visit->response);
  return FALSE;
}

std::string TextProperty(GtkWidget* widget, const char* name) {
  gchar* text = nullptr;
  g_object_get(widget, name, &text, nullptr);
  std::string result = text ? text : "";
  g_free(text);
  return result;
}

TEST(MessageBox, ShowsItsTextExactlyWithItsCaptionModally) {
  for (const std::string text :
       {"Package games///R@ID Demo.zip has been created.", "@", "There are only 3 Songs!",
        "<b>bold</b> & 100% @@ %s"}) {
    Visit visit{GTK_TYPE_MESSAGE_DIALOG,
                [&](GtkWidget* box) {
                  EXPECT_EQ(TextProperty(box, "text"), text);
                  EXPECT_EQ(std::string(gtk_window_get_title(GTK_WINDOW(box))), "Tarnwick Application");
                  EXPECT_TRUE(gtk_window_get_modal(GTK_WINDOW(box)));
                  int type = -1;
                  g_object_get(box, "message-type", &type, nullptr);
                  EXPECT_EQ(type, GTK_MESSAGE_INFO);
                },
                GTK_RESPONSE_OK};
    g_timeout_add(20, VisitDialog, &visit);
    ShowInformationBox("Tarnwick Application", text);
    EXPECT_TRUE(visit.seen) << text;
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

// Whether the dialog's chosen file type lists a file of that name.
bool Lists(GtkFileChooser* chooser, const char* name) {
  GtkFileFilterInfo info{};
  info.contains = static_cast<GtkFileFilterFlags>(GTK_FILE_FILTER_DISPLAY_NAME | GTK_FILE_FILTER_FILENAME);
  info.display_name = name;
  info.filename = name;
  return gtk_file_filter_filter(gtk_file_chooser_get_filter(chooser), &info);
}

TEST_F(FileDialog, OffersTheFilterGroupsByTheirDescriptionsAndListsTheirFilesInAnyCase) {
  std::vector<std::string> names;
  bool listsOne = false, listsTwo = false, listsProg = false, listsNotes = true;
  std::string current;
  Visit visit{GTK_TYPE_FILE_CHOOSER_DIALOG,
              [&](GtkWidget* dialog) {
                GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
                GSList* filters = gtk_file_chooser_list_filters(chooser);
                for (GSList* at = filters; at; at = at->next) {
                  names.emplace_back(gtk_file_filter_get_name(GTK_FILE_FILTER(at->data)));
                }
                g_slist_free(filters);
                listsOne = Lists(chooser, "one.d64");
                listsTwo = Lists(chooser, "TWO.D64");
                listsProg = Lists(chooser, "prog.prg");
                listsNotes = Lists(chooser, "notes.txt");
                gchar* folderNow = gtk_file_chooser_get_current_folder(chooser);
                current = folderNow ? folderNow : "";
                g_free(folderNow);
              },
              GTK_RESPONSE_CANCEL,
              // GTK goes to the start folder in the background.
              [](GtkWidget* dialog) {
                gchar* folderNow = gtk_file_chooser_get_current_folder(GTK_FILE_CHOOSER(dialog));
                g_free(folderNow);
                return folderNow != nullptr;
              }};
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
  EXPECT_TRUE(listsOne);
  EXPECT_TRUE(listsTwo);
  EXPECT_TRUE(listsProg);
  EXPECT_FALSE(listsNotes);
  EXPECT_EQ(current, folder.string());
}

}  // namespace
