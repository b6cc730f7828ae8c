/*
 * Owns the window and the DirectDraw objects that frames are shown through. Open makes the window,
 * sets the cooperative level and, for full screen, the display mode, then calls MakeSurfaces;
 * Present flips or blits the back surface, and Restore brings lost surfaces back or builds them
 * again through the same MakeSurfaces. The window procedure is a free function, so a flag at file
 * scope tells PumpMessages and the destructor that the window is gone. That flag is not reset, so
 * the code serves one window per process.
 */
#include "tool/windows/show_presenter.h"

#include "host/windows/windows_error.h"
#include "tool/windows/host_library.h"

namespace zu::tool {

namespace {

constexpr const char* kWindowClass = "zuvodize show";
bool windowClosed = false;

bool hideCursor = false;  // full screen

// Esc and the close button end in the same place: DestroyWindow sends WM_DESTROY, which sets the
// flag. For the button it is DefWindowProcA that answers WM_CLOSE with DestroyWindow.
LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM w, LPARAM l) {
  switch (message) {
    case WM_KEYDOWN:
      if (w == VK_ESCAPE) DestroyWindow(window);
      return 0;
    case WM_DESTROY:
      windowClosed = true;
      return 0;
    case WM_SETCURSOR:
      if (hideCursor && LOWORD(l) == HTCLIENT) {
        SetCursor(nullptr);
        return TRUE;
      }
      break;
    default:
      break;
  }
  return DefWindowProcA(window, message, w, l);
}

HWND MakeWindow(bool fullscreen, uint32_t width, uint32_t height) {
  WNDCLASSA windowClass = {};
  windowClass.lpfnWndProc = WindowProcedure;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  windowClass.lpszClassName = kWindowClass;
  RegisterClassA(&windowClass);
  const DWORD style = fullscreen ? WS_POPUP : WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
  RECT frame = {0, 0, static_cast<LONG>(width), static_cast<LONG>(height)};
  // Grows the client rectangle by the frame, moving left and top below zero, which is why the size
  // is taken as differences. With borders of 8 pixels and a top of 31, 640 x 480 becomes (-8, -31,
  // 648, 488), a window of 656 x 519. WS_POPUP has no frame and adds nothing.
  AdjustWindowRect(&frame, style, FALSE);
  HWND window = CreateWindowExA(0, kWindowClass, "zuvodize show", style | WS_VISIBLE,
                                fullscreen ? 0 : CW_USEDEFAULT, fullscreen ? 0 : CW_USEDEFAULT,
                                frame.right - frame.left, frame.bottom - frame.top, nullptr,
                                nullptr, windowClass.hInstance, nullptr);
  if (window != nullptr) {
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);
  }
  return window;
}

std::string Step(const char* what, HRESULT result) {
  return std::string(what) + " answered " + DescribeHresult(result);
}

}  // namespace

// Runs after a failed Open too, so each step tests for null. The surfaces go before the object
// that made them, and the window, unless already closed, goes last because the cooperative level
// names it.
Presenter::~Presenter() {
  ReleaseSurfaces();
  if (dd_ != nullptr) {
    if (fullscreen_) {
      dd_->RestoreDisplayMode();
      dd_->SetCooperativeLevel(window_, DDSCL_NORMAL);
    }
    dd_->Release();
  }
  if (window_ != nullptr && !windowClosed) DestroyWindow(window_);
}

bool Presenter::Open(bool fullscreen, uint32_t width, uint32_t height, uint32_t bits,
                     std::string* error) {
  fullscreen_ = fullscreen;
  width_ = width;
  height_ = height;
  hideCursor = fullscreen;
  window_ = MakeWindow(fullscreen, width, height);
  if (window_ == nullptr) {
    *error = "no display: show needs a desktop to present on; its window cannot be made: " +
             host::WindowsErrorText(GetLastError());
    return false;
  }
  const DWORD level = fullscreen ? DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN : DDSCL_NORMAL;
  // The exclusive level has to be set before SetDisplayMode, and the mode before the surfaces, as
  // the flip chain takes its size from it.
  HRESULT result = OpenDirectDraw7(window_, level, &dd_);
  if (result != DD_OK) {
    *error = Step("DirectDraw with the window's cooperative level", result);
    return false;
  }
  if (fullscreen) {
    result = dd_->SetDisplayMode(width, height, bits, 0, 0);
    if (result != DD_OK) {
      *error = "SetDisplayMode(" + std::to_string(width) + ", " + std::to_string(height) + ", " +
               std::to_string(bits) + ") answered " + DescribeHresult(result);
      return false;
    }
  }
  std::string step;
  result = MakeSurfaces(&step);
  if (result != DD_OK) *error = Step(step.c_str(), result);
  return result == DD_OK;
}

// *step names the call under way, so that after a failure the caller can say which one it was.
// What was made before the failure stays in the members for ReleaseSurfaces to free. The surface
// pointers must be null on entry, or their references would be lost.
HRESULT Presenter::MakeSurfaces(std::string* step) {
  DDSURFACEDESC2 d = EmptyDescription2();
  d.dwFlags = DDSD_CAPS;
  d.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
  if (fullscreen_) {
    d.dwFlags |= DDSD_BACKBUFFERCOUNT;
    d.ddsCaps.dwCaps |= DDSCAPS_FLIP | DDSCAPS_COMPLEX;
    d.dwBackBufferCount = 1;
  }
  *step = fullscreen_ ? "CreateSurface of the flip chain" : "CreateSurface of the primary";
  HRESULT result = dd_->CreateSurface(&d, &primary_, nullptr);
  if (result != DD_OK) return result;
  DDPIXELFORMAT format = PixelFormatFor(0);
  primary_->GetPixelFormat(&format);
  // Read from the primary itself; Restore compares it with the display's format to notice a change
  // of depth.
  code_ = FormatCode(format);
  if (fullscreen_) {
    DDSCAPS2 caps = {};
    caps.dwCaps = DDSCAPS_BACKBUFFER;
    *step = "GetAttachedSurface of the back buffer";
    result = primary_->GetAttachedSurface(&caps, &back_);
    if (result != DD_OK) return result;
  } else {
    *step = "CreateClipper";
    result = dd_->CreateClipper(0, &clipper_, nullptr);
    if (result != DD_OK) return result;
    clipper_->SetHWnd(0, window_);
    primary_->SetClipper(clipper_);
  }
  // The surfaces a host composes into: in video memory where the display offers it.
  for (MemoryKind kind : {MemoryKind::kVideo, MemoryKind::kSystem}) {
    *step = std::string("CreateSurface of the off-screen surfaces in ") + MemoryKindName(kind);
    videoMemory_ = kind == MemoryKind::kVideo;
    // Full screen already has its back buffer from the chain, so only the second surface is made
    // there.
    result = fullscreen_ ? DD_OK : CreateOffscreen(dd_, kind, width_, height_, 0, &back_);
    if (result == DD_OK) result = CreateOffscreen(dd_, kind, width_, height_, 0, &second_);
    if (result == DD_OK) break;
    // In a window both surfaces end up in one kind of memory: if the second does not fit in video
    // memory, the first is released and both are tried in system memory.
    if (!fullscreen_ && back_ != nullptr) back_->Release(), back_ = nullptr;
  }
  if (result != DD_OK) return result;
  backForDriver_ = FirstInterface(back_);
  secondForDriver_ = FirstInterface(second_);
  *step = "QueryInterface for IDirectDrawSurface";
  return backForDriver_ != nullptr && secondForDriver_ != nullptr ? DD_OK : E_NOINTERFACE;
}

void Presenter::ReleaseSurfaces() {
  for (IDirectDrawSurface** s : {&backForDriver_, &secondForDriver_}) {
    if (*s != nullptr) (*s)->Release(), *s = nullptr;
  }
  // The back buffer of a flip chain is released with its own reference, then the chain.
  for (IDirectDrawSurface7** s : {&second_, &back_, &primary_}) {
    if (*s != nullptr) (*s)->Release(), *s = nullptr;
  }
  if (clipper_ != nullptr) clipper_->Release(), clipper_ = nullptr;
}

HRESULT Presenter::Present() {
  if (fullscreen_) return primary_->Flip(nullptr, DDFLIP_WAIT);
  // The client area in screen coordinates, cut to the screen: DirectDraw refuses a target that
  // reaches outside the primary surface, clipper or not.
  RECT client;
  GetClientRect(window_, &client);
  POINT corner = {0, 0};
  ClientToScreen(window_, &corner);
  // For a 640 x 480 client area at (-100, 50) on a 1024 x 768 screen, client becomes (-100, 50,
  // 540, 530), target (0, 50, 540, 530) and source (100, 0, 640, 480). The two have the same size,
  // so nothing is scaled.
  OffsetRect(&client, corner.x, corner.y);
  DDSURFACEDESC2 screen = EmptyDescription2();
  primary_->GetSurfaceDesc(&screen);
  const RECT whole = {0, 0, static_cast<LONG>(screen.dwWidth), static_cast<LONG>(screen.dwHeight)};
  RECT target;
  if (!IntersectRect(&target, &client, &whole)) return DD_OK;  // nothing of it is on the screen
  RECT source = target;
  OffsetRect(&source, -corner.x, -corner.y);
  return primary_->Blt(&target, back_, &source, DDBLT_WAIT, nullptr);
}

HRESULT Presenter::Restore(bool* remade) {
  *remade = false;
  HRESULT result = dd_->RestoreAllSurfaces();
  DDSURFACEDESC2 mode = EmptyDescription2();
  dd_->GetDisplayMode(&mode);
  // An earlier MakeSurfaces may have stopped part way and left null pointers, which
  // RestoreAllSurfaces cannot mend. The format is compared as well, because restored surfaces keep
  // the one that they were made with.
  const bool whole = backForDriver_ != nullptr && secondForDriver_ != nullptr;
  if (result == DD_OK && whole && FormatCode(mode.ddpfPixelFormat) == code_) return DD_OK;
  *remade = true;
  ReleaseSurfaces();
  std::string step;
  return MakeSurfaces(&step);
}

// 32 becomes 16, and any other depth, 16 or 24 alike, becomes 32. code_ is left alone, so that the
// next Restore sees the difference and makes the surfaces again.
HRESULT Presenter::ChangeDepth(uint32_t* bits) {
  DDSURFACEDESC2 mode = EmptyDescription2();
  const HRESULT result = dd_->GetDisplayMode(&mode);
  if (result != DD_OK) return result;
  *bits = mode.ddpfPixelFormat.dwRGBBitCount == 32 ? 16 : 32;
  return dd_->SetDisplayMode(mode.dwWidth, mode.dwHeight, *bits, 0, 0);
}

bool Presenter::PumpMessages() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  return !windowClosed;
}

}  // namespace zu::tool
