#pragma once

class Bidding;
class FRandom;

/// What a computer contestant bids on its turn. It knows the price, and uses that to be believably wrong: its bids lie
/// around the price and are rounded as people round. They are legal, and never exact while another bid is free.
int computeComputerBid(const Bidding& bidding, FRandom& random);
