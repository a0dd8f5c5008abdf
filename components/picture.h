#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "components/graphics.h"
#include "components/object.h"

struct _GdkPixbuf;

// Given a picture's true width and height, the size at which it will be shown.
using TDisplaySize = std::function<TRect(int width, int height)>;

// A picture of some kind, decoded into RGB pixels.
class TGraphic : public TObject {
 public:
  // The picture's true size; 0 x 0 for an empty picture.
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  bool Empty() const { return Width() == 0 || Height() == 0; }

  // Opens the file read-only under a shared advisory lock and decodes it. Raises EFOpenError
  // when the file cannot be opened or locked, and the decoder's error when its data is bad;
  // after a failure the graphic is as it was. An empty file gives an empty picture.
  void LoadFromFile(const std::string& path);

  // The decoded pixels, or nullptr for an empty picture. They may be smaller than the true
  // size, when a display size was given and the decoder could reduce the picture while
  // decoding it.
  virtual _GdkPixbuf* Pixbuf() const = 0;

  // Tells the graphic how large it will be shown, so that a decoder need not make more
  // pixels than that. Without it the pixels have the true size.
  void SetDisplaySize(TDisplaySize display_size) { display_size_ = std::move(display_size); }

 protected:
  // Decodes the data from the file's current position; an empty stream gives an empty picture.
  virtual void LoadFromStream(std::FILE* stream) = 0;
  const TDisplaySize& DisplaySize() const { return display_size_; }

 private:
  TDisplaySize display_size_;
};

// The picture of a picture control: holds one graphic, whose class the file name picks.
class TPicture : public TObject {
 public:
  TPicture();
  ~TPicture() override;

  // The file's extension, in any case, picks the graphic class: "jpg" or "jpeg" a JPEG
  // picture; any other raises EInvalidGraphic. On success the new picture replaces the old
  // one and OnChange fires; on any failure the old picture stays and the error goes on.
  void LoadFromFile(const std::string& path);

  // nullptr until a picture is loaded.
  TGraphic* Graphic() const { return graphic_.get(); }
  int Width() const { return graphic_ ? graphic_->Width() : 0; }
  int Height() const { return graphic_ ? graphic_->Height() : 0; }

  // Passed to every graphic that a load creates; a graphic given it too decodes a file as this
  // picture would.
  void SetDisplaySize(TDisplaySize display_size) { display_size_ = std::move(display_size); }
  const TDisplaySize& DisplaySize() const { return display_size_; }

  TNotifyEvent OnChange;

 private:
  std::unique_ptr<TGraphic> graphic_;
  TDisplaySize display_size_;
};
