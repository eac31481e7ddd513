#include "link/project_upload_image.h"

#include "core/project.h"

void ProjectUploadImage::build(int firmware_version) {
    // The result does not stop the upload: the image holds the slots as the pass left them.
    analyse_sounds(project_, analysis_);
    options_.firmware_version = firmware_version;
    load_flashbuffer(project_, options_, image_, block_);
}

qint64 ProjectUploadImage::used_bytes() const {
    return project_.used_bytes;
}

QByteArrayView ProjectUploadImage::sound_data() const {
    const qint64 end = qBound<qint64>(0, image_.sound_data_end, image_.bytes.size());
    return QByteArrayView(image_.bytes).first(end);
}

QByteArrayView ProjectUploadImage::config_block() const {
    return QByteArrayView(block_.bytes).first(ConfigBlock::uploaded_size);
}
