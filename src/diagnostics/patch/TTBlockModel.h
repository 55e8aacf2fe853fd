// The holder of a native block handed to a script: the script passes it back to
// "MessageQueue_oc_block" to call the block.
#pragma once

#include "diagnostics/patch/TTTypes.h"

#include <QObject>

class TTBlockModel : public QObject {
    Q_OBJECT
public:
    explicit TTBlockModel(TTBlock block, QObject *parent = nullptr)
        : QObject(parent)
        , m_block(std::move(block)) {}

    const TTBlock &block() const { return m_block; }

private:
    TTBlock m_block;
};
