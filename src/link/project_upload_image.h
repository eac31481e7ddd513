#pragma once

#include "link/upload_image.h"
#include "sound/flash_image.h"

#include <QChar>

// The upload image of a project: the window's (or a command's) FlashImage and ConfigBlock,
// built with the WAV analysis and the image builder.
class ProjectUploadImage : public UploadImage {
public:
    ProjectUploadImage(Project& project, FlashImage& image, ConfigBlock& block,
                       const AnalysisContext& analysis, const FlashBuildOptions& options)
        : project_(project), image_(image), block_(block), analysis_(analysis), options_(options) {}

    void build(int firmware_version) override;
    qint64 used_bytes() const override;
    QByteArrayView sound_data() const override;
    QByteArrayView config_block() const override;

private:
    Project& project_;
    FlashImage& image_;
    ConfigBlock& block_;
    AnalysisContext analysis_;
    FlashBuildOptions options_;
};
