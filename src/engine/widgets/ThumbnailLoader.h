#pragma once
#include <functional>

#include <QImage>
#include <QObject>
#include <QString>
#include <QThreadPool>

namespace lumo {

// Makes thumbnails on two background threads and hands them to the GUI thread in the
// order they finish. `reset` starts a new round: requests of earlier rounds that have
// not started are dropped, and results of earlier rounds that still arrive are
// discarded, so a folder that is left never fills the next one.
class ThumbnailLoader : public QObject {
  Q_OBJECT
 public:
  explicit ThumbnailLoader(QObject* parent = nullptr);
  ~ThumbnailLoader() override;

  // Makes one thumbnail on a worker thread; makeThumbnail unless told otherwise.
  using Maker = std::function<QImage(const QString& path, int side)>;
  void setMaker(Maker maker) { maker_ = std::move(maker); }

  void reset();
  void request(const QString& path, int side);
  // True while requests of the current round are outstanding.
  bool busy() const { return pending_ > 0; }

 signals:
  // A null image means the file could not be read.
  void thumbnailReady(const QString& path, const QImage& image, int side);

 private:
  void deliver(quint64 round, const QString& path, const QImage& image, int side);

  QThreadPool pool_;
  quint64 round_ = 0;
  int pending_ = 0;
  Maker maker_;
};

}  // namespace lumo
