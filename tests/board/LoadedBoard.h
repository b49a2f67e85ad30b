// The board tests' starting point: a board loaded from a record that must load.
#pragma once

#include <gtest/gtest.h>

#include "game/board/Board.h"

namespace board_test {

inline Board loaded(const Level& level) {
    Board board;
    EXPECT_EQ(board.load(level), LoadResult::Ok);
    return board;
}

}  // namespace board_test
