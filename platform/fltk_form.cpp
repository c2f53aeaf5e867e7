#include "platform/fltk_form.h"

#include "platform/file_dialog.h"
#include "platform/message_box.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Gl_Window.H>
#include <FL/Fl_Hold_Browser.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Menu_Window.H>
#include <FL/Fl_RGB_Image.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <vector>

namespace {

// The toolkit's callbacks only post; the loop takes the events.
struct Poster {
  GuiEventQueue* queue;
  ControlId id;
  void Post(int32_t kind, int32_t data = 0) const { queue->Post({kind, id, data}); }
};

class CanvasWindow : public Fl_Gl_Window {
 public:
  CanvasWindow(int x, int y, int w, int h, Poster poster)
      : Fl_Gl_Window(x, y, w, h), poster_(poster) {
    mode(FL_RGB | FL_DOUBLE);
  }
  // Exposure and repaint requests become GadgetPaint events: the loop paints
  // after the events that already wait, and swaps itself.
  void flush() override { poster_.Post(GadgetPaint); }

 private:
  Poster poster_;
};

class DropList;

// The opened list: a borderless window under the selection field, holding the
// pointer grab until an item is picked or the user clicks elsewhere.
class DropPopup : public Fl_Menu_Window {
 public:
  DropPopup(DropList& owner, int w, int h);
  int handle(int event) override;
  void Close();
  // Closes the list and hands the picked item to the drop-down list.
  void Pick(int index);
  Fl_Hold_Browser* browser;

 private:
  DropList& owner_;
};

class PopupBrowser : public Fl_Hold_Browser {
 public:
  PopupBrowser(int w, int h, DropPopup& popup) : Fl_Hold_Browser(0, 0, w, h), popup_(popup) {
    format_char(0);  // item texts are shown as they are
  }
  void ShowLine(int line) {
    if (line > 0 && !displayed(line)) middleline(line);
  }
  int handle(int event) override;

 private:
  DropPopup& popup_;
};

class DropList : public Fl_Widget {
 public:
  DropList(int x, int y, int w, int h, Poster poster)
      : Fl_Widget(x, y, w, h), poster_(poster), dropWidth_(w), dropHeight_(h) {
    box(FL_DOWN_BOX);
    color(FL_BACKGROUND2_COLOR);
  }
  ~DropList() override { delete popup_; }

  std::vector<std::string> items;
  int selected = -1;

  void SetDropSize(int width, int height) {
    dropWidth_ = width;
    dropHeight_ = height;
  }

  void draw() override {
    draw_box();
    const int arrowWidth = h();
    if (selected >= 0) {
      fl_font(labelfont(), labelsize());
      fl_color(active_r() ? FL_FOREGROUND_COLOR : fl_inactive(FL_FOREGROUND_COLOR));
      fl_push_clip(x() + 2, y() + 2, w() - arrowWidth - 4, h() - 4);
      fl_draw(items[selected].c_str(), x() + 4, y(), w() - arrowWidth - 6, h(),
              FL_ALIGN_LEFT | FL_ALIGN_INSIDE, nullptr, 0);
      fl_pop_clip();
    }
    const int ax = x() + w() - arrowWidth;
    fl_draw_box(FL_UP_BOX, ax, y() + 2, arrowWidth - 2, h() - 4, FL_BACKGROUND_COLOR);
    fl_color(FL_FOREGROUND_COLOR);
    fl_draw_symbol("@#2>", ax + 4, y() + 6, arrowWidth - 10, h() - 12, FL_FOREGROUND_COLOR);
    if (Fl::focus() == this) draw_focus();
  }

  int handle(int event) override {
    switch (event) {
      case FL_PUSH:
        if (Fl::visible_focus()) take_focus();
        Open();
        return 1;
      case FL_FOCUS:
      case FL_UNFOCUS:
        redraw();
        return 1;
      case FL_KEYBOARD:
        if (Fl::event_key() == ' ' || Fl::event_key() == FL_Down) {
          Open();
          return 1;
        }
        return 0;
      default:
        return Fl_Widget::handle(event);
    }
  }

  void Open() {
    const int rowHeight = fl_height(FL_HELVETICA, FL_NORMAL_SIZE) + 2;
    const int wanted = static_cast<int>(items.size()) * rowHeight + 4;
    const int height = std::max(rowHeight + 4, std::min(wanted, dropHeight_ - h()));
    delete popup_;
    popup_ = new DropPopup(*this, dropWidth_, height);
    for (const std::string& item : items) popup_->browser->add(item.c_str());
    if (selected >= 0) {
      popup_->browser->value(selected + 1);
      popup_->browser->middleline(selected + 1);
    }
    Fl_Window* top = window();
    popup_->position(top->x_root() + x(), top->y_root() + y() + h());
    popup_->show();
    Fl::grab(popup_);
    popup_->browser->take_focus();
  }

  // The user picked an item: an action only when it differs from the selected one.
  void Pick(int index) {
    if (index < 0 || index == selected) return;
    selected = index;
    redraw();
    poster_.Post(GadgetAction, index);
  }

 private:
  Poster poster_;
  int dropWidth_;
  int dropHeight_;
  DropPopup* popup_ = nullptr;
};

DropPopup::DropPopup(DropList& owner, int w, int h) : Fl_Menu_Window(w, h), owner_(owner) {
  set_override();
  browser = new PopupBrowser(w, h, *this);
  end();
}

int DropPopup::handle(int event) {
  if (event == FL_PUSH) {
    const int ex = Fl::event_x(), ey = Fl::event_y();
    if (ex < 0 || ey < 0 || ex >= w() || ey >= h()) {
      Close();
      return 1;
    }
  }
  // Under the grab the keys come to this window; the list moves with them.
  if (event == FL_KEYBOARD) return browser->handle(event);
  return Fl_Menu_Window::handle(event);
}

void DropPopup::Close() {
  if (Fl::grab() == this) Fl::grab(nullptr);
  hide();
}

void DropPopup::Pick(int index) {
  Close();
  owner_.Pick(index);
}

int PopupBrowser::handle(int event) {
  if (event == FL_KEYBOARD) {
    const int key = Fl::event_key();
    const int line = value();
    switch (key) {
      case FL_Escape:
        popup_.Close();
        return 1;
      case FL_Enter:
      case FL_KP_Enter:
        popup_.Pick(line - 1);
        return 1;
      case FL_Down:
        if (line < size()) select(line + 1);
        ShowLine(value());
        return 1;
      case FL_Up:
        if (line > 1) select(line - 1);
        ShowLine(value());
        return 1;
      default:
        return 0;
    }
  }
  const int handled = Fl_Hold_Browser::handle(event);
  if (event == FL_RELEASE && value() > 0) popup_.Pick(value() - 1);
  return handled;
}

// Input that reached the form while a dialog owned it: dropped, as a disabled
// window drops it. Everything else (exposure, focus) goes on as usual.
int DropInput(int event, Fl_Window* window) {
  switch (event) {
    case FL_PUSH:
    case FL_RELEASE:
    case FL_DRAG:
    case FL_MOUSEWHEEL:
    case FL_KEYDOWN:
    case FL_KEYUP:
    case FL_SHORTCUT:
    case FL_CLOSE:
      return 1;
    default:
      return Fl::handle_(event, window);
  }
}

// Windows' close box is a request: the loop decides.
void WindowCallback(Fl_Widget*, void* data) {
  // FLTK also calls this for Escape; that key does not close the form.
  if (Fl::event() == FL_SHORTCUT && Fl::event_key() == FL_Escape) return;
  static_cast<Poster*>(data)->Post(WindowClose);
}

void ControlCallback(Fl_Widget*, void* data) { static_cast<Poster*>(data)->Post(GadgetAction); }

// Asks the window manager for a title bar with a close box only.
void AllowCloseBoxOnly(Fl_Window& window) {
  struct MotifHints {
    unsigned long flags, functions, decorations;
    long inputMode;
    unsigned long status;
  };
  constexpr unsigned long kFunctions = 1, kDecorations = 2;
  constexpr unsigned long kFuncMove = 4, kFuncClose = 32;
  constexpr unsigned long kDecorBorder = 2, kDecorTitle = 8, kDecorMenu = 16;
  MotifHints hints{kFunctions | kDecorations, kFuncMove | kFuncClose,
                   kDecorBorder | kDecorTitle | kDecorMenu, 0, 0};
  Atom atom = XInternAtom(fl_display, "_MOTIF_WM_HINTS", False);
  XChangeProperty(fl_display, fl_xid(&window), atom, atom, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&hints), 5);
}

// A signal handler may only write to a pipe; the loop reads the other end.
int terminatePipe[2] = {-1, -1};

void OnTerminateSignal(int) {
  const char byte = 1;
  [[maybe_unused]] ssize_t written = write(terminatePipe[1], &byte, 1);
}

void OnTerminateRequest(FL_SOCKET fd, void* data) {
  char bytes[16];
  while (read(fd, bytes, sizeof bytes) > 0) {
  }
  static_cast<Poster*>(data)->Post(AppTerminate);
}

}  // namespace

void FltkForm::CatchTerminateRequests() {
  if (terminatePipe[0] >= 0 || pipe2(terminatePipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  struct sigaction action {};
  action.sa_handler = OnTerminateSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
}

WindowOrigin CentredOrigin(int workWidth, int workHeight, int fullWidth, int fullHeight,
                           int width, int height) {
  return {(std::min(workWidth, fullWidth) - width) / 2,
          (std::min(workHeight, fullHeight) - height) / 2};
}

struct FltkForm::Impl {
  GuiEventQueue queue;
  Fl_Window* window = nullptr;
  std::vector<Fl_Widget*> controls;  // index = id - 1
  // Posters live as long as the form; the toolkit keeps pointers to them.
  std::vector<std::unique_ptr<Poster>> posters;
  int32_t ticks = 0;
  double tickSeconds = 0;

  Poster* NewPoster(ControlId id) {
    posters.push_back(std::make_unique<Poster>(Poster{&queue, id}));
    return posters.back().get();
  }

  ControlId NextId() const { return static_cast<ControlId>(controls.size()) + 1; }

  template <typename W>
  W* Get(ControlId id) const {
    if (id < 1 || id > static_cast<ControlId>(controls.size())) return nullptr;
    return dynamic_cast<W*>(controls[id - 1]);
  }

  ControlId Adopt(Fl_Widget* widget, bool beneath = false) {
    // Labels go beneath the inputs they overlap, so the inputs stay whole
    // and take the clicks.
    if (beneath) {
      window->insert(*widget, 0);
    } else {
      window->add(widget);
    }
    controls.push_back(widget);
    if (window->shown()) {
      widget->show();
      window->redraw();
    }
    return static_cast<ControlId>(controls.size());
  }

  static void Tick(void* data) {
    auto* self = static_cast<Impl*>(data);
    self->ticks = NextTickCount(self->ticks);
    self->queue.Post({TimerTick, self->timerId, self->ticks});
    Fl::repeat_timeout(self->tickSeconds, Tick, data);
  }
  ControlId timerId = 0;
};

FltkForm::FltkForm(const std::string& title, int clientWidth, int clientHeight)
    : impl_(std::make_unique<Impl>()) {
  Fl::visual(FL_RGB);
  // Close to the small dialog font such forms are laid out for, so each
  // label fits left of the inputs and each caption inside its button.
  FL_NORMAL_SIZE = 11;
  int wx, wy, ww, wh;
  Fl::screen_work_area(wx, wy, ww, wh);
  const WindowOrigin origin = CentredOrigin(ww, wh, Fl::w(), Fl::h(), clientWidth, clientHeight);
  impl_->window = new Fl_Window(origin.left, origin.top, clientWidth, clientHeight);
  impl_->window->copy_label(title.c_str());
  impl_->window->end();
  impl_->window->size_range(clientWidth, clientHeight, clientWidth, clientHeight);
  impl_->window->callback(WindowCallback, impl_->NewPoster(0));
  impl_->window->show();
  AllowCloseBoxOnly(*impl_->window);
  if (terminatePipe[0] >= 0) {
    Fl::add_fd(terminatePipe[0], FL_READ, OnTerminateRequest, impl_->NewPoster(0));
  }
}

FltkForm::~FltkForm() {
  Fl::remove_timeout(Impl::Tick, impl_.get());
  if (terminatePipe[0] >= 0) Fl::remove_fd(terminatePipe[0]);
  delete impl_->window;
}

void FltkForm::SetIcon(const uint8_t* rgba, int width, int height) {
  // The window keeps a copy of the picture.
  const Fl_RGB_Image icon(rgba, width, height, 4);
  impl_->window->icon(&icon);
}

ControlId FltkForm::AddLabel(int x, int y, int w, int h, const std::string& text) {
  auto* box = new Fl_Box(x, y, w, h);
  box->copy_label(text.c_str());
  box->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_TOP);
  return impl_->Adopt(box, true);
}

ControlId FltkForm::AddTextField(int x, int y, int w, int h) {
  auto* input = new Fl_Input(x, y, w, h);
  input->when(FL_WHEN_CHANGED);
  input->callback(ControlCallback, impl_->NewPoster(impl_->NextId()));
  return impl_->Adopt(input);
}

ControlId FltkForm::AddDropList(int x, int y, int w, int h) {
  return impl_->Adopt(new DropList(x, y, w, h, *impl_->NewPoster(impl_->NextId())));
}

ControlId FltkForm::AddButton(int x, int y, int w, int h, const std::string& text) {
  auto* button = new Fl_Button(x, y, w, h);
  button->copy_label(text.c_str());
  button->callback(ControlCallback, impl_->NewPoster(impl_->NextId()));
  return impl_->Adopt(button);
}

ControlId FltkForm::AddCanvas(int x, int y, int w, int h) {
  return impl_->Adopt(new CanvasWindow(x, y, w, h, *impl_->NewPoster(impl_->NextId())));
}

int FltkForm::SetComboDropHeight(ControlId list, int width, int height) {
  if (auto* drop = impl_->Get<DropList>(list)) drop->SetDropSize(width, height);
  return 0;
}

void FltkForm::AppendItem(ControlId list, const std::string& text) {
  if (auto* drop = impl_->Get<DropList>(list)) drop->items.push_back(text);
}

std::string FltkForm::ItemText(ControlId list, int index) const {
  auto* drop = impl_->Get<DropList>(list);
  if (!drop || index < 0 || index >= static_cast<int>(drop->items.size())) return {};
  return drop->items[index];
}

void FltkForm::ClearSelection(ControlId list) {
  if (auto* drop = impl_->Get<DropList>(list)) {
    drop->selected = -1;
    drop->redraw();
  }
}

std::string FltkForm::Text(ControlId control) const {
  if (auto* input = impl_->Get<Fl_Input>(control)) return input->value();
  if (auto* drop = impl_->Get<DropList>(control)) {
    return drop->selected >= 0 ? drop->items[drop->selected] : std::string();
  }
  if (auto* widget = impl_->Get<Fl_Widget>(control); widget && widget->label()) {
    return widget->label();
  }
  return {};
}

void FltkForm::SetText(ControlId control, const std::string& text) {
  if (auto* input = impl_->Get<Fl_Input>(control)) {
    input->value(text.c_str());
  } else if (auto* widget = impl_->Get<Fl_Widget>(control)) {
    widget->copy_label(text.c_str());
    impl_->window->redraw();
  }
}

int FltkForm::ClientWidth() const { return impl_->window->w(); }

void FltkForm::Repaint(ControlId canvas) {
  if (auto* gl = impl_->Get<CanvasWindow>(canvas)) gl->redraw();
}

void FltkForm::BeginCanvasPaint(ControlId canvas) {
  if (auto* gl = impl_->Get<CanvasWindow>(canvas)) gl->make_current();
}

void FltkForm::PresentCanvas(ControlId canvas) {
  if (auto* gl = impl_->Get<CanvasWindow>(canvas)) gl->swap_buffers();
}

ControlId FltkForm::StartTimer(int ticksPerSecond) {
  // The system timer's period is whole milliseconds: 1000 / 60 gives 16 ms.
  impl_->tickSeconds = (1000 / ticksPerSecond) / 1000.0;
  impl_->timerId = impl_->NextId();
  impl_->controls.push_back(nullptr);  // keeps ids unique
  Fl::add_timeout(impl_->tickSeconds, Impl::Tick, impl_.get());
  return impl_->timerId;
}

GuiEvent FltkForm::WaitEvent() {
  while (impl_->queue.Empty()) Fl::wait();
  return *impl_->queue.Take();
}

void FltkForm::ShowInformation(const std::string& caption, const std::string& text) {
  // The form keeps its focused control, which has the keyboard again afterwards.
  ShowInformationBox(caption, text, fl_xid(impl_->window), [this] { DropInputSinceDialog(); });
}

std::string FltkForm::AskOpenFile(std::string_view filter, const std::string& folder) {
  return ::AskOpenFile("", filter, folder, fl_xid(impl_->window), [this] { DropInputSinceDialog(); });
}

void FltkForm::DropInputSinceDialog() {
  // Everything the server sent up to now is in the queue once the round trip is done.
  XSync(fl_display, False);
  const Fl_Event_Dispatch dispatch = Fl::event_dispatch();
  Fl::event_dispatch(DropInput);
  Fl::check();
  Fl::event_dispatch(dispatch);
}
