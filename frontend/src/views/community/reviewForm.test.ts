import { describe, expect, it } from 'vitest';
import { ReviewSummary } from '../../bridge/generated/records';
import {
  emptyReviewForm,
  filledStars,
  ratingStars,
  reviewFormReady,
  reviewSummaryNote,
} from './reviewForm';

describe('reviewFormReady', () => {
  const complete = { author: 'Lena', rating: 4, title: 'Top', body: 'Läuft stabil.' };

  it.each([
    [complete, true],
    [{ ...complete, author: '  ' }, false],
    [{ ...complete, title: ' \t ' }, false],
    [{ ...complete, body: '\n' }, false],
    [emptyReviewForm, false],
  ])('%j → %s', (form, ready) => {
    expect(reviewFormReady(form)).toBe(ready);
  });

  it('starts at five stars', () => {
    expect(emptyReviewForm.rating).toBe(5);
  });
});

describe('stars', () => {
  it.each([
    [5, '★★★★★', '★★★★★'],
    [3, '★★★☆☆', '★★★'],
    [7, '★★★★★', '★★★★★'],
    [0, '☆☆☆☆☆', ''],
    [-2, '☆☆☆☆☆', ''],
  ])('rating %d → %s, own %s', (rating, stars, own) => {
    expect(ratingStars(rating)).toBe(stars);
    expect(filledStars(rating)).toBe(own);
  });
});

describe('reviewSummaryNote', () => {
  it.each([
    [null, 'Wird geladen'],
    [
      { average_rating: 4.25, count: 12, verified_count: 5 },
      '4.3 / 5 · 12 freigegeben · 5 verifiziert',
    ],
    [{ average_rating: 4, count: 1, verified_count: 0 }, '4.0 / 5 · 1 freigegeben · 0 verifiziert'],
    [{ average_rating: null, count: 0, verified_count: 0 }, '0 freigegeben · 0 verifiziert'],
    [{ average_rating: '4.5', count: 2, verified_count: 1 }, '2 freigegeben · 1 verifiziert'],
  ])('%j → %s', (summary, note) => {
    expect(reviewSummaryNote(summary && ReviewSummary.createFrom(summary))).toBe(note);
  });
});
