// Precompiled for non-widget test suites: the core set, GoogleTest and what most tests include.
#pragma once
#include "qx_pch_core.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <thread>
