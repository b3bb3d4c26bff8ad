/*
 * Names the two ways a note's pages can be turned.
 */
#pragma once

enum class PageDirection { Next = 0, Previous = 1 };
