#include "media/player/video_decoder.hpp"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/common.h>
#include <libavutil/mem.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

namespace tv::media {

namespace fs = std::filesystem;

namespace {

std::string av_text(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// The matrix a frame's colours were encoded with. An untagged one is taken
// as the system's media stack takes it: BT.709 from 720 rows up, else BT.601.
int colour_matrix(const AVFrame& f) {
    switch (f.colorspace) {
        case AVCOL_SPC_BT709:
            return SWS_CS_ITU709;
        case AVCOL_SPC_FCC:
            return SWS_CS_FCC;
        case AVCOL_SPC_BT470BG:
        case AVCOL_SPC_SMPTE170M:
            return SWS_CS_ITU601;
        case AVCOL_SPC_SMPTE240M:
            return SWS_CS_SMPTE240M;
        case AVCOL_SPC_BT2020_NCL:
        case AVCOL_SPC_BT2020_CL:
            return SWS_CS_BT2020;
        default:
            return f.height >= 720 ? SWS_CS_ITU709 : SWS_CS_ITU601;
    }
}

// The MP4 and QuickTime reader for a file that starts like one (the shipped
// loops and every converted video); null for any other, which is probed.
// Probing tries every format the library knows and pulls all their code in.
const AVInputFormat* iso_media(const fs::path& file) {
    char head[8] = {};
    std::ifstream in(file, std::ios::binary);
    if (!in.read(head, sizeof head) || std::memcmp(head + 4, "ftyp", 4) != 0) return nullptr;
    return av_find_input_format("mov");
}

class LibavDecoder final : public VideoDecoder {
public:
    explicit LibavDecoder(QSize size) : size_(size) {}
    ~LibavDecoder() override {
        sws_freeContext(sws_);
        av_frame_free(&frame_);
        av_packet_free(&packet_);
        avcodec_free_context(&codec_);
        avformat_close_input(&format_);
    }

    bool open(const fs::path& file, std::string& error) {
        // Only the file itself: a name can never make the demuxer reach for
        // another protocol or a file the playlist formats would name.
        AVDictionary* options = nullptr;
        av_dict_set(&options, "protocol_whitelist", "file", 0);
        const std::string url = "file:" + fs::absolute(file).string();
        int rc = avformat_open_input(&format_, url.c_str(), iso_media(file), &options);
        av_dict_free(&options);
        if (rc < 0) return fail(rc, error);
        const AVCodec* codec = nullptr;
        stream_ = av_find_best_stream(format_, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
        // What the container's header leaves open is found by reading into
        // the file; an MP4 header says all that decoding needs.
        if (stream_ < 0 || format_->streams[stream_]->codecpar->width <= 0) {
            if ((rc = avformat_find_stream_info(format_, nullptr)) < 0) return fail(rc, error);
            stream_ = av_find_best_stream(format_, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
        }
        if (stream_ < 0) return fail(stream_, error);
        for (unsigned i = 0; i < format_->nb_streams; ++i)
            if (static_cast<int>(i) != stream_) format_->streams[i]->discard = AVDISCARD_ALL;
        const AVStream* st = format_->streams[stream_];
        codec_ = avcodec_alloc_context3(codec);
        if (!codec_) return fail(AVERROR(ENOMEM), error);
        if ((rc = avcodec_parameters_to_context(codec_, st->codecpar)) < 0) return fail(rc, error);
        // One thread: a loop the size of a room decodes in a fraction of a
        // millisecond, and each thread would hold frames of its own.
        codec_->thread_count = 1;
        if ((rc = avcodec_open2(codec_, codec, nullptr)) < 0) return fail(rc, error);
        const AVRational rate = st->avg_frame_rate.num > 0 ? st->avg_frame_rate : st->r_frame_rate;
        if (rate.num > 0 && rate.den > 0)
            frame_ms_ = std::clamp(static_cast<int>(std::lround(1000.0 * rate.den / rate.num)), 5, 1000);
        start_ = st->start_time != AV_NOPTS_VALUE ? st->start_time : 0;
        packet_ = av_packet_alloc();
        frame_ = av_frame_alloc();
        if (!packet_ || !frame_) return fail(AVERROR(ENOMEM), error);
        return true;
    }

    VideoFrame next(std::string& error) override {
        for (;;) {
            const int rc = decode_one();
            if (rc == 0) {
                frames_in_pass_ = true;
                return convert(error);
            }
            if (rc != AVERROR_EOF) {
                error = av_text(rc);
                return {};
            }
            // From the start again, unless the whole file gave no frame.
            if (!frames_in_pass_) {
                error = "keine Bilder";
                return {};
            }
            frames_in_pass_ = false;
            if (const int seek = av_seek_frame(format_, stream_, start_, AVSEEK_FLAG_BACKWARD); seek < 0) {
                error = av_text(seek);
                return {};
            }
            avcodec_flush_buffers(codec_);
            draining_ = false;
        }
    }

private:
    static bool fail(int rc, std::string& error) {
        error = av_text(rc);
        return false;
    }

    // 0 with a frame in frame_, AVERROR_EOF at the end of the file, or the
    // code of an error. A file cut short or a packet that does not decode
    // ends the pass where it is: what decoded still loops.
    int decode_one() {
        for (;;) {
            int rc = avcodec_receive_frame(codec_, frame_);
            if (rc != AVERROR(EAGAIN)) return rc;
            if (draining_) return AVERROR_EOF;
            rc = av_read_frame(format_, packet_);
            if (rc < 0) {
                draining_ = true;
                avcodec_send_packet(codec_, nullptr);
                continue;
            }
            if (packet_->stream_index == stream_) rc = avcodec_send_packet(codec_, packet_);
            av_packet_unref(packet_);
            if (rc < 0 && rc != AVERROR_INVALIDDATA) return rc;
        }
    }

    // The frame scaled to cover the size asked for and cut to it, centred,
    // as the room's picture is.
    VideoFrame convert(std::string& error) {
        const int sw = frame_->width;
        const int sh = frame_->height;
        const AVRational sar = frame_->sample_aspect_ratio;
        const double shown_w = sar.num > 0 && sar.den > 0 ? sw * av_q2d(sar) : sw;
        const double s = std::max(size_.width() / shown_w, size_.height() / static_cast<double>(sh));
        const int cw = std::max(size_.width(), static_cast<int>(std::lround(shown_w * s)));
        const int ch = std::max(size_.height(), static_cast<int>(std::lround(sh * s)));
        sws_ = sws_getCachedContext(sws_, sw, sh, static_cast<AVPixelFormat>(frame_->format), cw, ch, AV_PIX_FMT_RGB32,
                                    SWS_BILINEAR, nullptr, nullptr, nullptr);
        // The scaler writes whole vectors past a row's end, so it writes into
        // a buffer of its own, aligned and padded: the picture itself when
        // nothing is cut off, else one the part shown is copied out of.
        const int stride = FFALIGN(cw * 4, 64);
        auto* scaled = static_cast<uint8_t*>(sws_ ? av_malloc(static_cast<size_t>(stride) * ch + 64) : nullptr);
        if (!scaled) {
            av_frame_unref(frame_);
            error = "Bild nicht umzurechnen";
            return {};
        }
        const int full_range = frame_->color_range == AVCOL_RANGE_JPEG ? 1 : 0;
        sws_setColorspaceDetails(sws_, sws_getCoefficients(colour_matrix(*frame_)), full_range,
                                 sws_getCoefficients(SWS_CS_DEFAULT), 1, 0, 1 << 16, 1 << 16);
        uint8_t* dst[4] = {scaled, nullptr, nullptr, nullptr};
        const int dst_stride[4] = {stride, 0, 0, 0};
        sws_scale(sws_, frame_->data, frame_->linesize, 0, sh, dst, dst_stride);
        av_frame_unref(frame_);
        if (QSize(cw, ch) == size_)
            return {QImage(scaled, cw, ch, stride, QImage::Format_RGB32, [](void* p) { av_free(p); }, scaled), frame_ms_};
        const int left = (cw - size_.width()) / 2;
        const int top = (ch - size_.height()) / 2;
        QImage shown = QImage(scaled + static_cast<ptrdiff_t>(top) * stride + left * 4, size_.width(), size_.height(),
                              stride, QImage::Format_RGB32)
                           .copy();
        av_free(scaled);
        return {std::move(shown), frame_ms_};
    }

    const QSize size_;
    AVFormatContext* format_ = nullptr;
    AVCodecContext* codec_ = nullptr;
    AVPacket* packet_ = nullptr;
    AVFrame* frame_ = nullptr;
    SwsContext* sws_ = nullptr;
    int stream_ = -1;
    int64_t start_ = 0;
    int frame_ms_ = 83;  // 12 frames a second when the file does not say
    bool draining_ = false;
    bool frames_in_pass_ = false;
};

class LibavPort final : public VideoPort {
public:
    // The libraries' own console lines stay out of the game's: a file that
    // cannot be played is reported once, by the page that shows it.
    LibavPort() { av_log_set_level(AV_LOG_QUIET); }
    std::unique_ptr<VideoDecoder> open(const fs::path& file, QSize size, std::string& error) override {
        if (size.isEmpty()) {
            error = "keine Größe";
            return nullptr;
        }
        auto decoder = std::make_unique<LibavDecoder>(size);
        if (!decoder->open(file, error)) return nullptr;
        return decoder;
    }
};

}  // namespace

VideoPort* libav_video_port() {
    static LibavPort port;
    return &port;
}

}  // namespace tv::media
