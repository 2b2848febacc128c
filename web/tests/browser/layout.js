// Window sizes at and around the page's breakpoints, and a check of boxes
// that must not overlap.
export const BREAKPOINTS = [[1350, 900], [1349, 900], [1100, 900], [980, 900], [860, 900], [900, 700]];

const SLACK = 0.5; // boxes that only touch do not overlap

function intersect(a, b) {
  return a.x + a.width - SLACK > b.x && b.x + b.width - SLACK > a.x
    && a.y + a.height - SLACK > b.y && b.y + b.height - SLACK > a.y;
}

// Pairs of boxes {x, y, width, height, what} that overlap, as texts; with the
// same list twice, each pair once. Empty boxes (hidden elements) never count.
export function overlaps(first, second) {
  const found = [];
  const seen = (box) => box.width > 0 && box.height > 0;
  first.forEach((a, i) => {
    second.forEach((b, j) => {
      if (first === second && j <= i) return;
      if (seen(a) && seen(b) && intersect(a, b)) found.push(`${a.what} × ${b.what}`);
    });
  });
  return found;
}
