#include "platform/serial/ByteChannel.h"

ByteChannel::ByteChannel(QObject *parent)
    : QObject(parent)
{
}

ByteChannel::~ByteChannel() = default;
