import type { ReviewSummary } from '../../bridge/generated/records';

export interface ReviewForm {
  author: string;
  rating: number;
  title: string;
  body: string;
}

export const emptyReviewForm: ReviewForm = { author: '', rating: 5, title: '', body: '' };

export const ratingChoices = [5, 4, 3, 2, 1] as const;

/** The dashboard service refuses blank texts, so the form only sends complete ones. */
export function reviewFormReady(form: ReviewForm): boolean {
  return [form.author, form.title, form.body].every((text) => text.trim() !== '');
}

function filled(rating: number): number {
  return Math.min(5, Math.max(0, Math.trunc(rating)));
}

/** Five stars, as many of them filled as the rating has points. */
export function ratingStars(rating: number): string {
  const count = filled(rating);
  return '★'.repeat(count) + '☆'.repeat(5 - count);
}

/** Only the filled stars, for the own review. */
export function filledStars(rating: number): string {
  return '★'.repeat(filled(rating));
}

export function reviewSummaryNote(summary: ReviewSummary | null): string {
  if (!summary) return 'Wird geladen';
  const average =
    typeof summary.average_rating === 'number' ? `${summary.average_rating.toFixed(1)} / 5 · ` : '';
  return `${average}${summary.count} freigegeben · ${summary.verified_count} verifiziert`;
}
